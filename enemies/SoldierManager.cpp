/*
 * Drives the match from StepUpdate through GenerateSoldiers, which in one step either ends the
 * match, moves to the next wave, launches a charge or tops up the enemies. Soldiers and sorcerers
 * have separate timers and counts; spawning raises a count and ReduceSoldierCount lowers it.
 * Sorcerers also hold one of two places and, for the wind kind, a flag, each released by its own
 * call. A count left too high blocks both new spawns and the win.
 */
#include "enemies/SoldierManager.h"

#include <string>

#include "core/MainGame.h"
#include "core/MatchScreens.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "enemies/Soldier.h"
#include "enemies/Sorcerer.h"
#include "kinds/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

CK_METHODS(SoldierManager)

namespace {
constexpr float kSpawnInterval = 1;
constexpr int kLaneCount = 4;
constexpr int kChargeSize = 6;
constexpr float kChargeY = -5;
constexpr float kSorcererY = -4.23f;
constexpr float kSorcererLeftX = -3.0f;
constexpr float kSorcererRightX = 3.5f;
constexpr int kSorcererCountDelayMin = 5;
constexpr int kSorcererCountDelayMax = 9;

// Picks with equal chance per entry, so a kind listed twice comes up twice as often as one listed
// once. The list must not be empty, which the callers check first.
int Draw(const std::vector<int32_t>& lstKinds) {
    return lstKinds[static_cast<size_t>(Random::Range(0, static_cast<int>(lstKinds.size())))];
}
}  // namespace

void SoldierManager::StepUpdate() {
    GenerateSoldiers();
}

bool SoldierManager::SorcererPosTaken(int iIndex) const {
    return iIndex >= 0 && iIndex < static_cast<int>(sorcererPosArr.size()) &&
           sorcererPosArr[static_cast<size_t>(iIndex)];
}

const Template* SoldierManager::TemplateOf(int iKind) const {
    if (iKind < 0 || iKind >= static_cast<int>(prefabSoldier.size())) {
        Log::Warning("SoldierManager: wave entry names unknown enemy kind " +
                     std::to_string(iKind) + "; skipped");
        return nullptr;
    }
    const Template* tmpl = prefabSoldier[static_cast<size_t>(iKind)];
    if (!tmpl)
        Log::Warning("SoldierManager: no template for enemy kind " + std::to_string(iKind) +
                     "; skipped");
    return tmpl;
}

void SoldierManager::GenerateSoldiers() {
    MainGame* game = MainGame::Instance();
    const GlobalConfig* config = GlobalConfig::Instance();
    if (!game || !config || !game->IsGameStart() || game->IsGameOver())
        return;
    const float dt = Time::stepSeconds;
    const BattleConfig& battle = config->GetBattleConfig();
    timeCounter += dt;
    // Data without waves is no match to win (the title refuses to start one).
    if (battle.WaveCount() == 0)
        return;
    if (waveIndex >= battle.WaveCount()) {
        // Running out of waves is not enough: the last enemies must be counted out too, and a
        // sorcerer's count falls only 5 to 9 seconds after its removal is reported.
        if (soldierCount == 0 && sorcererCount == 0 && !game->IsGameOver()) {
            if (MatchScreens* screens = MatchScreens::Current()) {
                screens->ShowGameOverUITitle(true);
                screens->ShowGameOverUI();
            }
            game->GameOver();
        }
        return;
    }
    // waveIndex starts at -1, so the first wait is the time the config gives for -1, and wave 0
    // begins when it ends. The clock restarts from 0 and the new wave acts from the next step.
    if (timeCounter >= battle.GetWaveTime(waveIndex)) {
        chargeDone = false;
        timeCounter = 0;
        waveIndex += 1;
        waveDataIndex = battle.GetRandomWaveDataIndex(waveIndex);
        if (SFXPlayer* sfx = SFXPlayer::Instance())
            sfx->FollowWave(waveIndex, battle.WaveCount());
        return;
    }
    const BattleConfig::WaveData& wd = battle.GetWaveData(waveIndex, waveDataIndex);
    if (wd.m_bCharge && !chargeDone) {
        if (!wd.m_lstSoldiers.empty())
            CreateChargeSoldiers(wd.m_lstSoldiers.front());
        // Set even when nothing was spawned, so a charge is tried once per wave and cannot hold up
        // the ordinary spawns below.
        chargeDone = true;
        return;
    }
    // The timer keeps growing while the wave is full: with 3 allowed and one lost after 5 seconds,
    // the replacement comes on the next step, not a second later.
    soldierTimeCounter += dt;
    if (soldierCount < wd.m_iSoldierCount && soldierTimeCounter >= kSpawnInterval &&
        !wd.m_lstSoldiers.empty()) {
        CreateSoldier(static_cast<SoldierKind>(Draw(wd.m_lstSoldiers)));
        soldierTimeCounter = 0;
    }
    sorcererTimeCounter += dt;
    if (sorcererCount < wd.m_iSorcererCount && sorcererTimeCounter >= kSpawnInterval &&
        !wd.m_lstSorcerers.empty()) {
        const SoldierKind k = static_cast<SoldierKind>(Draw(wd.m_lstSorcerers));
        // A second wind sorcerer, or one with both places taken (CreateSoldier), is not kept
        // waiting: the draw is dropped and the next comes a second later.
        if (k != SoldierKind::SorcererWind || !sorcererWindExist)
            CreateSoldier(k);
        sorcererTimeCounter = 0;
    }
}

void SoldierManager::CreateSoldier(SoldierKind soldierKind) {
    const int kind = static_cast<int>(soldierKind);
    const Template* tmpl = TemplateOf(kind);
    if (!tmpl)
        return;
    if (kind < kFirstSorcererKind) {
        int lane = Random::Range(0, kLaneCount);
        // Redraws until the lane differs from the last one, so two ordinary soldiers in a row
        // don't share a lane; the loop needs at least two lanes to end.
        while (lane == lastSoldierBornPosIndex)
            lane = Random::Range(0, kLaneCount);
        lastSoldierBornPosIndex = lane;
        // Worked in hundredths of a unit: lane 2 with a draw of 35 gives 200 + 35 - 200 = 35, so x
        // is 0.35. The lanes together span -2.00 to 1.99.
        const float x = static_cast<float>(lane * 100 + Random::Range(0, 100) - 200) / 100.f;
        const Camera* cam = Camera::main();
        const float h = cam ? cam->size : Camera::kDefaultSize;
        tmpl->Spawn({x, -h, 0});
        soldierCount += 1;
        return;
    }
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(sorcererPosArr.size()); ++i)
        if (!sorcererPosArr[static_cast<size_t>(i)])
            free.push_back(i);
    if (free.empty())
        return;  // both places taken: only a wave allowing more than two sorcerers gets here
    const int a = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
    // Index 0 is the left place and 1 the right. Sorcerer::OnDestroy gives it back as its
    // direction minus 1, so the two numberings have to agree.
    sorcererPosArr[static_cast<size_t>(a)] = true;
    tmpl->Spawn({a == 1 ? kSorcererRightX : kSorcererLeftX, kSorcererY, 0});
    sorcererCount += 1;
    if (soldierKind == SoldierKind::SorcererWind)
        sorcererWindExist = true;
}

void SoldierManager::CreateChargeSoldiers(int iSoldierID) {
    const Template* tmpl = TemplateOf(iSoldierID);
    if (!tmpl)
        return;
    for (int i = 0; i < kChargeSize; ++i) {
        // Six in a row from x -2.0 to 2.0, 0.8 apart, whatever the wave's soldier limit. They do
        // count, so ordinary spawns wait until the number falls below that limit.
        tmpl->Spawn({static_cast<float>(i * 80 - 200) / 100.f, kChargeY, 0});
        soldierCount += 1;
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance()) {
        sfx->PlaySound("charge");
        sfx->MusicSting();
    }
}

void SoldierManager::StopAllSoldiers() {
    for (Node* obj : Node::FindTagged(Tags::kSoldier))
        if (Soldier* soldier = obj->GetComponent<Soldier>())
            soldier->Stop();
}

void SoldierManager::HitSoldiersByExplosion(Vec3 ptCenter, float fRadius, int iDamage) {
    for (Node* obj : Node::FindTagged(Tags::kSoldier)) {
        if (Vec3::Distance(obj->transform.position(), ptCenter) > fRadius)
            continue;
        if (Soldier* soldier = obj->GetComponent<Soldier>())
            soldier->OnHit(iDamage);
        else if (Sorcerer* sorcerer = obj->GetComponent<Sorcerer>())
            sorcerer->OnHit(iDamage);  // only while it can be attacked
    }
}

// Soldiers are counted out at once. A sorcerer keeps counting for 5 to 9 whole seconds (the + 1
// offsets Range's exclusive end), which delays its replacement and the win.
void SoldierManager::ReduceSoldierCount(SoldierType soldierType) {
    if (soldierType == SoldierType::Soldier)
        soldierCount -= 1;
    else
        CallLater(
            &SoldierManager::ReduceSorcererCountDelay,
            static_cast<float>(Random::Range(kSorcererCountDelayMin, kSorcererCountDelayMax + 1)));
}

void SoldierManager::ReduceSorcererCountDelay() {
    sorcererCount -= 1;
}

void SoldierManager::RemoveSorcererPosIndex(int iIndex) {
    if (iIndex == 0 || iIndex == 1)
        sorcererPosArr[static_cast<size_t>(iIndex)] = false;
}

void SoldierManager::RemoveSorcererWindCount() {
    sorcererWindExist = false;
}
