#pragma once
#include "enemies/Soldier.h"

// A soldier behind an iron pot helmet: four hit points that only strikes on the helmet take,
// one at a time, while the helmet dents and sheds pieces; a strike lower down kills at once.
class SoldierHeavyHelmet : public Soldier {
    CK_BEHAVIOUR(SoldierHeavyHelmet, Soldier)

public:
    // Template settings: the helmet overlay on the body and its four pieces.
    Ref<Node> m_helmet;
    const Template* m_prefabHelmetSeg1 = nullptr;
    const Template* m_prefabHelmetSeg2 = nullptr;
    const Template* m_prefabHelmetSeg3 = nullptr;
    const Template* m_prefabHelmetSeg4 = nullptr;

    void OnContactBegin(const Contact& collision) override;
    void Climb() override;
    void Jump() override;
    void OnHit(int iSubHp) override;

protected:
    void OnCreate() override;
    void OnHitBySnowBallSlowDownProc() override;
    void SnowBallSlowDownOverProc() override;
};
