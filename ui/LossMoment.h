#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Camera;
class Node;

// Shows how a lost match was lost before the grave: the soldier that reached the king stays
// in view, club raised, beside him, while the camera slowly closes in on the king; as the
// king topples the camera eases back to where it was and the soldier fades. Only the picture
// changes: the soldier is gone from the match as the rules say, and nothing else waits.
class LossMoment : public Behaviour {
    CK_BEHAVIOUR(LossMoment, Behaviour)

public:
    // Seconds of the close-in, and how near it comes (the view's height shrinks to this share).
    static constexpr float kZoomInSeconds = 1.6f;
    static constexpr float kZoomOutSeconds = 0.5f;
    static constexpr float kZoomShare = 0.6f;
    // The striker stands this far from the king's middle, on the side it came from.
    static constexpr float kStrikerGap = 0.32f;

protected:
    void Update() override;
    void AfterUpdate() override;

private:
    void Begin();

    // The soldier on the tower top nearest the king, as last seen before the end.
    struct Seen {
        std::string sSprite;
        Vec3 position{};
        bool bFlip = false;
        int iLayer = 0, iOrder = 0;
        bool bValid = false;
    } m_nearest;

    float m_fAge = -1;  // seconds since the king was struck; -1 before
    Ref<Node> m_striker;
    Ref<Camera> m_camera;
    float m_fRestSize = 0;
    Vec3 m_rest{}, m_focus{};
};
