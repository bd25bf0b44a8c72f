#pragma once
#include <array>
#include <vector>

#include "kinds/SoldierKind.h"
#include "platform/core/MathTypes.h"
#include "platform/core/SingletonBehaviour.h"

class Template;

// Turns the wave table into enemies: runs the wave clock, creates soldiers and sorcerers
// while fewer are alive than the wave allows, keeps their counts and the sorcerer places,
// and declares the match won once every wave has run out and no enemy is left.
class SoldierManager : public SingletonBehaviour<SoldierManager> {
    CK_BEHAVIOUR(SoldierManager, SingletonBehaviour<SoldierManager>)

public:
    static constexpr int kKindCount = kSoldierKinds;
    // Kinds below this are climbing soldiers, the rest sorcerers.
    static constexpr int kFirstSorcererKind = static_cast<int>(SoldierKind::SorcererFog);

    // Template setting: the enemy templates by SoldierKind; a null entry is a kind this
    // scene cannot create.
    std::vector<const Template*> prefabSoldier = std::vector<const Template*>(kKindCount);

private:
    float timeCounter = 0;
    float soldierTimeCounter = 0.5f;
    float sorcererTimeCounter = 0.5f;
    int soldierCount = 0;
    int sorcererCount = 0;
    int waveIndex = -1;
    int waveDataIndex = 0;
    bool chargeDone = false;
    int lastSoldierBornPosIndex = 0;
    std::array<bool, 2> sorcererPosArr{false, false};
    bool sorcererWindExist = false;

public:
    void StopAllSoldiers();
    void HitSoldiersByExplosion(Vec3 ptCenter, float fRadius, int iDamage);
    void ReduceSoldierCount(SoldierType soldierType);
    void RemoveSorcererPosIndex(int iIndex);
    void RemoveSorcererWindCount();
    // Delayed-call target: a removed sorcerer stops counting some seconds later.
    void ReduceSorcererCountDelay();

    int SoldierCount() const { return soldierCount; }
    int SorcererCount() const { return sorcererCount; }
    int WaveIndex() const { return waveIndex; }
    int WaveDataIndex() const { return waveDataIndex; }
    int LastSoldierBornPosIndex() const { return lastSoldierBornPosIndex; }
    bool SorcererPosTaken(int iIndex) const;
    bool SorcererWindExist() const { return sorcererWindExist; }

protected:
    void StepUpdate() override;

private:
    void GenerateSoldiers();
    void CreateSoldier(SoldierKind soldierKind);
    void CreateChargeSoldiers(int iSoldierID);
    // The template of a kind, or null (with a log line) for a kind out of range or without
    // one in this scene.
    const Template* TemplateOf(int iKind) const;
};
