#pragma once
#include "platform/core/Behaviour.h"

// Shows and hides a sprite object with an alpha fade on scaled time, so it stands still
// while the match is paused.
class Fade : public Behaviour {
    CK_BEHAVIOUR(Fade, Behaviour)

public:
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;

private:
    float m_fTimeCounter = 0;
    int m_iStep = -1;
    float m_fTargetAlpha = 0;

public:
    enum Step { Hidden = -1, FadingIn = 0, Shown = 1, FadingOut = 2 };

    void Show();
    void Hide();
    int step() const { return m_iStep; }

protected:
    void Update() override;

private:
    void SetAlpha(float fAlpha);
};
