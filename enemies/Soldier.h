#pragma once
#include <initializer_list>
#include <string>

#include "enemies/FrostState.h"
#include "enemies/SoldierAction.h"
#include "kinds/SoldierKind.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Animator;
class Node;
class PolygonCollider;
class SpriteView;
class Template;

// The climbing enemy, on the body object under the soldier's root. Each physics step moves
// the root by the current action; the body's animation calls the operations that change it.
class Soldier : public Behaviour {
    CK_BEHAVIOUR(Soldier, Behaviour)

public:
    using FrozenStatus = FrostState::FrozenStatus;

    // Template settings.
    SoldierKind kind = SoldierKind::Normal;
    float appearTime = 1;
    Ref<Node> objSoldier;
    const Template* prefabSmoke = nullptr;
    const Template* prefabGem = nullptr;
    const Template* prefabGoldGem = nullptr;
    float velocity = 1.24f;

protected:
    float velocityBackup = 0;
    bool canBeAttacked = false;
    SoldierAction soldierAction = SoldierAction::None;
    Vec3 posDestination{};
    Vec3 posBegin{};
    float timeCounter = 0;
    int hp = 1;
    int m_iClimbDir = 1;
    FrostState m_frost;

public:
    // The root reaches the rise's end here, and the jump over the top starts from here.
    static constexpr float kAppearY = -3.5f;
    static constexpr float kJumpY = 3.6f;

    // Called by the soldier's animation.
    void Appear();
    virtual void Climb();
    virtual void Rest();
    virtual void Jump();
    virtual void JumpToTop();
    void ChaseTheKing();
    void Fall();
    void Disappear();

    virtual void OnHit(int iSubHp);

protected:
    virtual void OnHitBySnowBallSlowDownProc();
    virtual void OnHitBySnowBallFreezeProc();
    virtual void SnowBallSlowDownOverProc();

public:
    // Delayed-call targets of the snowball rules.
    virtual void SnowBallFrozenOver();
    void SnowBallSlowDownOver();

    void Stop();

    void OnContactBegin(const Contact& collision) override;

    int Hp() const { return hp; }
    bool CanBeAttacked() const { return canBeAttacked; }
    SoldierAction Action() const { return soldierAction; }
    int ClimbDir() const { return m_iClimbDir; }
    FrozenStatus Frozen() const { return m_frost.Frozen(); }
    int SnowBallCounter() const { return m_frost.SnowBallCounter(); }
    Animator* BodyAnimator() const;

protected:
    // The creation step.
    void OnCreate() override;
    void StepUpdate() override;
    void OnDestroy() override;

    void OnHitBySnowBall();
    void PopUpGem();
    // The death sound, heard five times in six.
    static void PlayHitSound();
    // A piece that breaks off: created at pos, kicked and spun, removed a few seconds later.
    static void BreakOffPiece(const Template* pPiece, Vec3 pos, Vec2 impulse, float fSpin);
    // A piece of armour breaking off: where it starts beside the body, how it is thrown.
    struct ArmourPiece {
        const Template* pPiece;
        Vec2 offset;
        Vec2 impulse;
        float fSpin;
    };
    // The overlay (armour, helmet) breaks: hidden, its pieces fly off, the crash is heard.
    void BreakArmour(const Ref<Node>& overlay, std::initializer_list<ArmourPiece> pieces);
    // Overlays (armour, helmets) on the body: their animator and sprite, or null when the
    // template has none, and how they keep in step with the body.
    static Animator* OverlayAnimator(const Ref<Node>& overlay);
    static SpriteView* OverlaySprite(const Ref<Node>& overlay);
    static void SlowDownOverlay(const Ref<Node>& overlay);
    static void ResumeOverlay(const Ref<Node>& overlay);
    static void FreezeOverlay(const Ref<Node>& overlay, float fBodySpeed);
    // Drawn over the body once the soldier is on the tower top.
    static void BringOverlayToTop(const Ref<Node>& overlay);
    static void PlayOverlayState(const Ref<Node>& overlay, const char* sState);
    static void PlaySound(const std::string& sName);

    Transform& Root() const;
    SpriteView* BodySprite() const;
    PolygonCollider* BodyCollider() const;

    // The body (and the overlays on it) faces along the x direction it is heading in; the
    // side-view and leap sprites face +x.
    void FaceTowards(float fDirX);

private:
    void MoveStraight(float fDt);
    void ChaseStep(float fDt);
};
