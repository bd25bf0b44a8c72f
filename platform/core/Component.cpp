#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

Transform& Component::transform() const {
    return m_pOwner->transform;
}

void Component::SetEnabled(bool bEnabled) {
    if (m_bEnabled == bEnabled)
        return;
    // Set before the engine is told, because the engine reads the flag to choose between waking
    // and disabling.
    m_bEnabled = bEnabled;
    Engine::Current().OnEnabledChanged(*this);
}

bool Component::IsRunning() const {
    return m_bEnabled && m_pOwner->activeInTree();
}
