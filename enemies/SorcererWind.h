#pragma once
#include "enemies/Sorcerer.h"

// The sorcerer that raises wind again and again: kBlowSeconds of wind in a random direction
// with its magic ring shown, then kRestSeconds of calm, while petals drift over the field.
class SorcererWind : public Sorcerer {
    CK_BEHAVIOUR(SorcererWind, Sorcerer)

public:
    // Template setting: hidden except while casting.
    Ref<Node> objMagicRing;

private:
    bool m_bDead = false;

public:
    static constexpr float kBlowSeconds = 15;
    static constexpr float kRestSeconds = 3;

    void Die() override;

    bool IsDead() const { return m_bDead; }

protected:
    // The creation step.
    void OnCreate() override;
    Sequence UseMagic() override;
    void OnHitBySnowBallSlowDownProc() override;
    void SnowBallSlowDownOverProc() override;
    void OnDestroy() override;

private:
    Sequence UseMagicProc();
    Sequence RestProc();
    void ShowMagicRing(bool bShow);
};
