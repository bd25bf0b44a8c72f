/*
 * Plays and stops the petals and switches the wind area, doing nothing for a reference that is not
 * set.
 */
#include "core/WindSimulator.h"

#include "platform/core/Node.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/WindArea.h"

CK_METHODS(WindSimulator)

void WindSimulator::StartPetals() {
    if (m_petalSystem)
        m_petalSystem->Play();
}

void WindSimulator::StopPetals() {
    if (m_petalSystem)
        m_petalSystem->Stop();
}

void WindSimulator::BlowWind(int iDir) {
    if (!m_windZone)
        return;
    // The area is turned before it is enabled, so the wind does not start in the previous
    // direction.
    Transform& t = m_windZone->transform();
    if (iDir == 2)
        t.SetEulerAngles({0, 90, 0});
    else if (iDir == 1)
        t.SetEulerAngles({0, -90, 0});
    m_windZone->SetEnabled(true);
}

void WindSimulator::StopWind() {
    if (m_windZone)
        m_windZone->SetEnabled(false);
}
