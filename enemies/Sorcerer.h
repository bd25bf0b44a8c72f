#pragma once
#include "enemies/FrostState.h"
#include "kinds/SoldierKind.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Animator;
class Node;
class SpriteView;
class Template;

// The enemy that stands at the tower foot and casts a spell, on the body object under the
// sorcerer's root. It walks in, stands, then casts (the subclasses' UseMagic); one hit
// defeats it.
class Sorcerer : public Behaviour {
    CK_BEHAVIOUR(Sorcerer, Behaviour)

public:
    using FrozenStatus = FrostState::FrozenStatus;

    // Template settings.
    SoldierKind kind = SoldierKind::SorcererFog;
    float appearTime = 1;
    Ref<Node> objSoldier;
    const Template* prefabGem = nullptr;
    const Template* prefabGoldGem = nullptr;

protected:
    int m_iDirection = 1;
    bool m_bCanBeAttacked = false;
    int m_iHp = 0;
    FrostState m_frost;
    int m_iMoveStep = 0;
    float m_fTimeCounter = 0;
    Vec3 m_posDestination{};
    Vec3 m_posBegin{};
    bool m_bAppear = false;

public:
    // Where the walk-in ends, on the left (direction 1) and on the right (direction 2).
    static constexpr float kStandLeftX = -2.47f;
    static constexpr float kStandRightX = 2.29f;
    static constexpr float kStandY = -4.23f;
    static constexpr float kStandSeconds = 1.5f;
    // The root is removed this long after the defeat, once the death clip has played.
    static constexpr float kDieSeconds = 1.2f;

    // Removes iSubHp hit points while attackable; defeated at 0. Explosions and stones hit
    // sorcerers through this rule.
    void OnHit(int iSubHp);
    virtual void Die();

    // Delayed-call targets.
    void MoveStepAdd();
    void SnowBallSlowDownOver();
    virtual void SnowBallFrozenOver();

    void OnContactBegin(const Contact& collision) override;

    int Hp() const { return m_iHp; }
    int Direction() const { return m_iDirection; }
    bool CanBeAttacked() const { return m_bCanBeAttacked; }
    int MoveStep() const { return m_iMoveStep; }
    FrozenStatus Frozen() const { return m_frost.Frozen(); }
    int SnowBallCounter() const { return m_frost.SnowBallCounter(); }

protected:
    virtual Sequence UseMagic();
    virtual void OnHitBySnowBallSlowDownProc();
    virtual void OnHitBySnowBallFreezeProc();
    virtual void SnowBallSlowDownOverProc();
    // The destruction handler: the spawner frees the place and counts the sorcerer out.
    void OnDestroy() override;

    void Start() override;
    void StepUpdate() override;

    // The side the sorcerer stands on, from where the spawner put it.
    void TakeSide();
    SpriteView* BodySprite() const;
    void SetBodySprite(const char* sSprite);
    // The defeat shared by both kinds: the death clip and the root's removal.
    void PlayDeath();
    static void PlaySound(const char* sName);

private:
    Sequence StartProc();
    Sequence Appear();
    Sequence Stand();
    void OnHitBySnowBall();
    Animator* RootAnimator() const;
};
