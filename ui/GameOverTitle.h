#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Image;
class Text;

// The game-over title: fades in while rising one unit over two seconds of match time.
class GameOverTitle : public Behaviour {
    CK_BEHAVIOUR(GameOverTitle, Behaviour)

public:
    Ref<Image> m_img;
    // The caption on the title, which fades with it (none on a title without words).
    Ref<Text> m_txtCaption;

private:
    float m_fTimeCounter = 0;
    Vec3 m_originPos{};

public:
    static constexpr float kRiseSeconds = 2.f;

protected:
    void Start() override;
    void StepUpdate() override;

private:
    void SetAlpha(float fAlpha);
};
