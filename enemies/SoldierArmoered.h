#pragma once
#include "enemies/Soldier.h"

// A soldier in body armour: two hit points; the first hit knocks the armour off in three
// pieces.
class SoldierArmoered : public Soldier {
    CK_BEHAVIOUR(SoldierArmoered, Soldier)

public:
    // Template settings: the armour overlay on the body and its three pieces.
    Ref<Node> m_armor;
    const Template* m_prefabArmorSeg1 = nullptr;
    const Template* m_prefabArmorSeg2 = nullptr;
    const Template* m_prefabArmorSeg3 = nullptr;

protected:
    bool m_bArmorDestroyed = false;

public:
    void Climb() override;
    void Jump() override;
    void JumpToTop() override;
    void OnHit(int iSubHp) override;

    bool ArmorDestroyed() const { return m_bArmorDestroyed; }

protected:
    void OnCreate() override;
    void OnHitBySnowBallSlowDownProc() override;
    void OnHitBySnowBallFreezeProc() override;
    void SnowBallSlowDownOverProc() override;
};
