#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"

// An element a thumb reaches for (the pause button, the weapon panel) sits on the side the
// player holds the phone by: built for the right hand, it is mirrored across the screen's
// middle while the left-handed setting is on. It follows the setting whenever it is shown and
// at once when the setting changes.
class HandedPlacement : public Behaviour {
    CK_BEHAVIOUR(HandedPlacement, Behaviour)

public:
    // Places every shown element anew, after the setting changed; hidden ones follow it when
    // they are shown.
    static void PlaceAll();
    void Place();

protected:
    void OnActivate() override;

private:
    bool m_bKept = false;
    // The right-handed placement, as the scene built it.
    float m_fAnchorMinX = 0, m_fAnchorMaxX = 0, m_fPivotX = 0;
    Vec2 m_offset{};
};
