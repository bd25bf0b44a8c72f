/*
 * Runs one match: taps become throws, gems become levels, and a hit on the king costs a decoy or
 * starts his fall. Update lets a released tap through only while the match is started, not over
 * and not paused; then Throw or RefuseThrow answers it. AddExp leads to LevelUp, which stops time
 * for the bonus choice, and PauseGame stops it the same way. kingTarget names the node under
 * attack, a decoy or the real king, and KingFall decides by it.
 */
#include "core/MainGame.h"

#include <string>

#include "core/Fade.h"
#include "core/Haptics.h"
#include "core/King.h"
#include "core/MatchScreens.h"
#include "core/SFXPlayer.h"
#include "core/ThrownObject.h"
#include "core/WindSimulator.h"
#include "data/GlobalConfig.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"
#include "platform/ui/UiInput.h"

CK_METHODS(MainGame)

namespace {
void SetExpBar(float fRatio) {
    if (MatchScreens* screens = MatchScreens::Current())
        screens->ShowExpProgress(fRatio);
}

bool HasAgile(const PlayerConfig& config) {
    return config.GetSkillIndexByMagic(static_cast<int>(BonusType::Skill_Agile)) != -1;
}
}  // namespace

void MainGame::Start() {
    gameOver = false;
    kingTarget = king ? &king->node() : nullptr;
    // The levels bought between matches are the ones this match's picks grant.
    if (GlobalConfig* config = GlobalConfig::Instance())
        for (int id = 0; id < static_cast<int>(BonusType::Count); ++id)
            for (int i = config->profileConfig().GetBonusLevel(id); i > 0; --i)
                playerConfig.AddBonusLevel(id);
    SetExpBar(0);
    // This first call goes through playerConfig.LevelUp but opens no choice while the level is 1
    // or less.
    LevelUp(0);
}

void MainGame::OnDestroy() {
    // Update no longer runs to let the screen dim, so it is released here.
    Device::KeepAwake(false);
}

void MainGame::StartGame() {
    gameStart = true;
    // The upper bound is exclusive, so this picks bg0 or bg1.
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlayMusic("bg" + std::to_string(Random::Range(0, 2)));
}

void MainGame::Update() {
    // The screen stays lit while the match runs; a pause, a panel or the end let it dim.
    Device::KeepAwake(gameStart && !gameOver && Time::scale != 0);
    if (!gameStart || gameOver)
        return;
    if (paused) {
        // A tap released in the frame that ends the pause is ignored.
        if (Time::scale != 0)
            paused = false;
        return;
    }
    if (!Input::Released() || IsPointerOverUIObject() || PointerWorld().y >= kSkyBandY)
        return;
    // With Agile the player need not wait for ThrowEnable between throws.
    if (!HasAgile(playerConfig) && !playerConfig.ThrowEnable()) {
        RefuseThrow();
        return;
    }
    Throw();
}

void MainGame::Throw() {
    // Ids are shifted by one, so -1 takes entry 0 and 2 takes entry 3. A missing template returns
    // below before any count is spent.
    const int index = playerConfig.m_weapon.id + 1;
    if (index < 0 || index >= static_cast<int>(prefabBall.size()) || !prefabBall[index]) {
        Log::Error("MainGame: no thrown-object template for weapon " +
                   std::to_string(playerConfig.m_weapon.id));
        return;
    }
    const Vec3 p = PointerWorld();
    Node* thrown = prefabBall[static_cast<size_t>(index)]->Spawn({0, kSpawnY, 0});
    if (ThrownObject* ball = thrown ? thrown->GetComponent<ThrownObject>() : nullptr)
        ball->OnThrow({p.x * kThrowScale, p.y * kThrowScale});

    ++throwCount;
    playerConfig.WeaponCountReduce();
    if (HasAgile(playerConfig))
        playerConfig.SkillCountReduce(BonusType::Skill_Agile, HudUIRefreshItems::AgileCount);
    playerConfig.EnableThrowBall(false);
    // Asked again because the reduction above may have used up the skill; if so, the indicator is
    // hidden as after a normal throw.
    if (!HasAgile(playerConfig))
        EnableBallToLaunch(false);
}

void MainGame::RefuseThrow() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("notready");
    // At the hand that is not ready, and where the player tapped.
    if (prefabNotReady && ballToLaunch)
        Spawn(prefabNotReady, ballToLaunch->transform.position());
    if (prefabNotReady)
        Spawn(prefabNotReady, {PointerWorld().x, PointerWorld().y, 0});
}

Vec3 MainGame::PointerWorld() const {
    // Without a camera the raw screen position is returned as it is.
    return gameCamera ? gameCamera->ScreenToWorld(Input::pointerPosition())
                      : Vec3(Input::pointerPosition());
}

bool MainGame::IsPointerOverUIObject() const {
    return UiInput::IsPointerOverUIObject(Input::pointerPosition());
}

void MainGame::AddExp(int iAdd) {
    playerConfig.m_iExpValue += iAdd;
    const int full = playerConfig.m_iExpFullRange;
    // With 95 of 100 and a gem of 8, the surplus 3 is handed on to the next level, and the bar
    // shows full.
    if (playerConfig.m_iExpValue >= full) {
        // A gem still on its way when the match ends fills the bar but raises no level: a
        // bonus choice would freeze the king's fall and the results.
        if (!gameOver)
            LevelUp(playerConfig.m_iExpValue - full);
        SetExpBar(1);
    } else {
        SetExpBar(static_cast<float>(playerConfig.m_iExpValue) / static_cast<float>(full));
    }
}

void MainGame::LevelUp(int iInitialExp) {
    playerConfig.LevelUp(iInitialExp);
    if (playerConfig.m_iPlayerLevel <= 1)
        return;
    panelInCharge.OpenBonusChoice();
    if (MatchScreens* screens = MatchScreens::Current())
        screens->ShowChooseBonusPanel();
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("levelup");
    Haptics::Pulse(Haptics::kLevelUpMs);
    // Stopping the scale holds whatever moves on scaled time, such as fades; paused keeps Update
    // from taking taps.
    Time::scale = 0;
    paused = true;
    Log::Line("Level Up! Level: " + std::to_string(playerConfig.m_iPlayerLevel));
}

bool MainGame::KingFall() {
    Node* realKing = king ? &king->node() : nullptr;
    // A target other than the real king is a decoy: it is given up together with a use of the Life
    // skill, and the king does not fall. Only a result of true means the fall has been started.
    if (kingTarget.get() != realKing) {
        DisableFakeKing();
        playerConfig.SkillCountReduce(BonusType::Skill_Life, HudUIRefreshItems::None);
        return false;
    }
    if (king)
        king->ReadyToFall();
    return true;
}

void MainGame::DisableFakeKing() {
    Node* attacked = kingTarget.get();
    if (attacked)
        if (Fade* fade = attacked->GetComponent<Fade>())
            fade->Hide();
    kingTarget = king ? &king->node() : nullptr;
    // The struck decoy is still active while its fade runs, so it is left out by identity. The
    // first other active decoy becomes the target; with none, the real king stays set.
    for (const Ref<Node>& fake : lstFakeKings)
        if (fake && fake->active() && fake.get() != attacked) {
            kingTarget = fake;
            break;
        }
}

// Raises one decoy per call, the first inactive one; one still fading out counts as active and is
// passed over.
void MainGame::EnableFakeKing() {
    for (size_t i = 0; i < lstFakeKings.size(); ++i) {
        Node* fake = lstFakeKings[i].get();
        if (!fake || fake->active())
            continue;
        if (Fade* fade = fake->GetComponent<Fade>())
            fade->Show();
        else
            fake->SetActive(true);
        // Only the first decoy takes over the aim at once; a later one waits until DisableFakeKing
        // picks it.
        if (i == 0)
            kingTarget = fake;
        return;
    }
}

float MainGame::GetKingTargetPosX() const {
    return kingTarget ? kingTarget->transform.position().x : 0.f;
}

void MainGame::GameOver() {
    gameOver = true;
    // Hiding still works after gameOver is set, because EnableBallToLaunch refuses only to show.
    EnableBallToLaunch(false);
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        config->profileConfig().AddRoundCount();
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->MusicFadeOut();
}

void MainGame::WindBlow(int iWindDir) {
    // Kept even without a simulator, so that ResumWindBlow can send it again; WindStop puts it to
    // 0, and a resume after that passes 0.
    windDirection = iWindDir;
    if (windSimulator)
        windSimulator->BlowWind(iWindDir);
}

void MainGame::WindStop() {
    windDirection = 0;
    if (windSimulator)
        windSimulator->StopWind();
}

void MainGame::ResumWindBlow() {
    if (windSimulator)
        windSimulator->BlowWind(windDirection);
}

void MainGame::StartPetals() {
    if (windSimulator)
        windSimulator->StartPetals();
}

void MainGame::StopPetals() {
    if (windSimulator)
        windSimulator->StopPetals();
}

void MainGame::ShowTowerOil() {
    if (towerOil)
        towerOil->Show();
}

void MainGame::HideTowerOil() {
    if (towerOil)
        towerOil->Hide();
}

void MainGame::EnableBallToLaunch(bool bEnable) {
    // Once the match is over the indicator stays hidden, whatever lands afterwards.
    if (bEnable && gameOver)
        return;
    if (ballToLaunch)
        ballToLaunch->SetActive(bEnable);
}

const char* MainGame::LaunchSpriteName(int iWeapon) {
    static const char* const kSprites[] = {"ball",  "bigball",  "wood",  "bombtolaunch",
                                           "stone", "snowball", "poison"};
    // Same shift as in Throw: -1 gives ball, 5 gives poison, and 6 falls outside the seven names
    // and gives null.
    const int index = iWeapon + 1;
    return index >= 0 && index < 7 ? kSprites[index] : nullptr;
}

void MainGame::ChangeBallToLaunch(int iWeapon) {
    // Ids below the default are dropped silently; one above the known names is logged, and the
    // shown sprite stays.
    if (iWeapon < IdCount::kDefaultBallId)
        return;
    const char* name = LaunchSpriteName(iWeapon);
    if (!name) {
        Log::Warning("MainGame: no launch sprite for weapon " + std::to_string(iWeapon));
        return;
    }
    if (SpriteView* sprite = ballToLaunch ? ballToLaunch->GetComponent<SpriteView>() : nullptr)
        sprite->SetSprite(Resources::LoadSprite(name));
}

void MainGame::PauseGame() {
    Time::scale = 0;
    paused = true;
}

void MainGame::ResumeGame() {
    // Only the clock restarts here; Update clears paused on its next pass in a running match.
    Time::scale = 1;
}
