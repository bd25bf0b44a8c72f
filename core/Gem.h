#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Node;
class Template;

// What a defeated enemy leaves behind: it fades in, waits turning slowly until a thrown
// object touches it (or passes near it under the Magnet skill), then flies to the king and
// gives its experience.
class Gem : public Behaviour {
    CK_BEHAVIOUR(Gem, Behaviour)

public:
    enum class GemState { None = 0, FadeIn = 1, Idle = 2, FadeOut = 3 };

    // Template settings: the gem's root, turned while it waits and destroyed at the end.
    Ref<Node> objGem;
    // The sparks where it reaches the king.
    const Template* prefabBurst = nullptr;
    int exp = 0;

private:
    float m_fTimeCounter = 0;
    GemState m_gemState = GemState::None;
    bool m_bCanHit = true;
    bool m_bHit = false;
    Vec3 m_vec3Pos{};

public:
    // Where every flight ends: the king's place on the tower.
    static constexpr Vec3 kKingPlace{0, 3.62f, 0};

    GemState State() const { return m_gemState; }
    bool IsHit() const { return m_bHit; }
    bool CanHit() const { return m_bCanHit; }

    void OnAreaEnter(Collider& other) override;

protected:
    void Start() override;
    void Update() override;
    void StepUpdate() override;

private:
    Sequence Life();
    Sequence FadeInProc();
    Sequence IdleProc();
    Sequence FlightProc();
    void HitTest(const Collider& other);
    Vec3 Bezier(float t) const;
    void SetAlpha(float fAlpha);
};
