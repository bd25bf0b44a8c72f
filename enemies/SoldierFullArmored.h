#pragma once
#include "enemies/SoldierArmoered.h"

// A soldier in armour and helmet: three hit points; the first hit knocks the helmet off in
// two pieces, the second the armour.
class SoldierFullArmored : public SoldierArmoered {
    CK_BEHAVIOUR(SoldierFullArmored, SoldierArmoered)

public:
    // Template settings: the helmet overlay on the body and its two pieces.
    Ref<Node> m_helmet;
    const Template* m_prefabHelmetSeg1 = nullptr;
    const Template* m_prefabHelmetSeg2 = nullptr;

protected:
    bool m_bHelmetDestroyed = false;

public:
    void Climb() override;
    void Jump() override;
    void JumpToTop() override;
    void OnHit(int iSubHp) override;

    bool HelmetDestroyed() const { return m_bHelmetDestroyed; }

protected:
    void OnCreate() override;
    void OnHitBySnowBallSlowDownProc() override;
    void SnowBallSlowDownOverProc() override;
};
