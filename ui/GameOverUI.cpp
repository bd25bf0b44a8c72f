/*
 * Settles the result of a match and shows it in two stages. Start compares the survival time with
 * the stored best, raises the record, adds the coins and writes the texts; ShowPanel later brings
 * the results panel in. The new-record flag ties them together: Start decides it, and the badge,
 * the old best, the coins and the panel's sound depend on it. SetWinTitle may come before Start,
 * so both write the title's caption from the same win flag.
 */
#include "ui/GameOverUI.h"

#include <algorithm>
#include <string>

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "data/Upgrades.h"
#include "enemies/SoldierManager.h"
#include "kinds/TextKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/motion/Tween.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/SceneLoader.h"
#include "ui/TextFormat.h"
#include "ui/UIFadeTransition.h"

CK_METHODS(GameOverUI)

namespace {
// "New record!" swells and settles, over and over.
constexpr float kNewRecordPulse = 1.12f;
constexpr float kNewRecordPulseSeconds = 0.45f;
}  // namespace

void GameOverUI::Start() {
    ShowTitleCaption();
    if (Text* t = m_txtTimeTitle.get())
        t->SetText(GlobalConfig::Language(TextKeys::GameOverTimeTitle));
    GlobalConfig* config = GlobalConfig::Instance();

    // Kept apart from best, which is overwritten below, because the old best is still to be shown.
    // With 95 stored and a match of 130 seconds, the record becomes 130 and the old best shows as
    // 1 and 35. An equal time is no record.
    const int oldBest = config ? config->profileConfig().BestRecord() : -1;
    int best = oldBest;
    MainGame* game = MainGame::Instance();
    // The cast drops the fraction, so 83.9 seconds count as 83, in line with the clock's whole
    // seconds.
    const int secs = game ? static_cast<int>(game->playerConfig.m_fTime) : 0;
    if (best < secs) {
        if (config)
            config->profileConfig().RaiseBestRecord(secs);
        // The first match sets a record but beats none.
        m_bNewRecord = best >= 0;
        best = secs;
    }
    ShowRecord(oldBest, best);
    // Must follow the comparison above, since a new record enters into the coins. It adds to the
    // profile, so a second call would pay the match twice.
    EarnCoins(config);
    if (Text* t = m_txtTime.get())
        t->SetText(TextFormat::Format("{0}:{1:D2}", {secs / 60, secs % 60}));
    if (Text* t = m_txtPlayBtn.get())
        t->SetText(GlobalConfig::Language(TextKeys::PlayBtn));
    if (Text* t = m_txtHomeBtn.get())
        t->SetText(GlobalConfig::Language(TextKeys::PauseHome));
    ShowFigures();
}

void GameOverUI::ShowRecord(int iOldBest, int iBest) {
    if (Text* t = m_txtNewRecord.get())
        t->SetText(GlobalConfig::Language(TextKeys::GameOverNewRecord));
    if (Node* badge = m_objNewRecord.get()) {
        badge->SetActive(m_bNewRecord);
        // The pulse has no end of its own, so it is started only on a badge that is shown.
        if (m_bNewRecord)
            Tween::Scale(badge->transform, kNewRecordPulse, kNewRecordPulseSeconds)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopMode::Yoyo);
    }
    // Without an earlier record iOldBest is -1 and makes no sensible time, but the new-record flag
    // is then false and the line stays hidden.
    if (Text* t = m_txtOldBest.get()) {
        t->node().SetActive(m_bNewRecord);
        t->SetText(TextFormat::Format(GlobalConfig::Language(TextKeys::ResultsOldBest),
                                      {iOldBest / 60, iOldBest % 60}));
    }
    // A best of 130 seconds is written as 2:10 under its caption; the seconds always take two
    // digits.
    if (Text* t = m_txtRecord.get())
        t->SetText(TextFormat::Format(
            "{0}\n{1}:{2:D2}",
            {GlobalConfig::Language(TextKeys::GameOverRecord), iBest / 60, iBest % 60}));
}

void GameOverUI::EarnCoins(GlobalConfig* pConfig) {
    const MainGame* game = MainGame::Instance();
    const SoldierManager* spawner = SoldierManager::Instance();
    // Without a spawner or a game the coins are worked out for wave index 0 and level 1. The index
    // goes in as it is, not raised by one as in ShowFigures.
    const int earned = Upgrades::Earned(spawner ? spawner->WaveIndex() : 0,
                                        game ? game->playerConfig.m_iPlayerLevel : 1, m_bNewRecord);
    // Without a config nothing is stored, and the total shown is just what this match earned.
    const int total = pConfig ? pConfig->profileConfig().AddCoins(earned) : earned;
    Log::Line("Coins earned: " + std::to_string(earned) + ", " + std::to_string(total) + " in all");
    if (Text* t = m_txtCoinsTitle.get())
        t->SetText(GlobalConfig::Language(TextKeys::ResultsCoins));
    if (Text* t = m_txtCoins.get())
        t->SetText("+" + std::to_string(earned));
    if (Text* t = m_txtCoinsTotal.get())
        t->SetText(
            TextFormat::Format(GlobalConfig::Language(TextKeys::ResultsCoinsTotal), {total}));
}

void GameOverUI::ShowFigures() {
    // The captions, the figures below and both text arrays are matched by position in the order of
    // Figure, so a new figure needs its entry in the same place in each.
    static constexpr std::array<const char*, FigureCount> kCaptions = {
        TextKeys::ResultsWave, TextKeys::ResultsLevel, TextKeys::ResultsThrows};
    const MainGame* game = MainGame::Instance();
    const SoldierManager* spawner = SoldierManager::Instance();
    // Waves begun, 1 for the first (after the last wave, the last).
    const GlobalConfig* config = GlobalConfig::Instance();
    const int waves = config ? config->GetBattleConfig().WaveCount() : 1;
    // The wave index counts from 0: with 10 waves, index 4 shows as 5, and index 10 shows as 10
    // rather than 11. The inner max keeps the upper bound from falling below 1, since std::clamp
    // is undefined when its bounds cross.
    const std::array<int, FigureCount> figures = {
        spawner ? std::clamp(spawner->WaveIndex() + 1, 1, std::max(waves, 1)) : 1,
        game ? game->playerConfig.m_iPlayerLevel : 1, game ? game->ThrowCount() : 0};
    for (size_t i = 0; i < figures.size(); ++i) {
        if (Text* t = m_txtFigureTitles[i].get())
            t->SetText(GlobalConfig::Language(kCaptions[i]));
        if (Text* t = m_txtFigures[i].get())
            t->SetText(std::to_string(figures[i]));
    }
    if (Text* t = m_txtDefeatedTitle.get())
        t->SetText(GlobalConfig::Language(TextKeys::ResultsDefeated));
    // The position becomes the SoldierKind, so the scene must wire these texts in the order of
    // that enum.
    for (size_t i = 0; i < m_txtDefeated.size(); ++i)
        if (Text* t = m_txtDefeated[i].get())
            t->SetText(std::to_string(game ? game->Defeated(static_cast<SoldierKind>(i)) : 0));
}

void GameOverUI::ShowTitleCaption() {
    if (Text* t = m_txtTitle.get())
        t->SetText(GlobalConfig::Language(m_bWin ? TextKeys::GameOverWin : TextKeys::GameOverLose));
}

void GameOverUI::ShowPanel() {
    UIFadeTransition* panel = m_panel.get();
    if (!panel)
        return;
    if (MainGame* game = MainGame::Instance())
        game->panelInCharge.ShowResults();
    // The transition belongs to this same node, so the node is activated before the fade is asked
    // to run.
    panel->node().SetActive(true);
    panel->ShowIn();
    // The flag is set in Start, so the sound plays only if Start has run before the panel is
    // shown.
    if (m_bNewRecord)
        if (SFXPlayer* sfx = SFXPlayer::Instance())
            sfx->PlaySound("levelup");
}

void GameOverUI::SetWinTitle() {
    if (Image* title = m_imgTitle.get()) {
        title->SetSprite(Resources::LoadSprite("wintitle"));
        // The size is taken after the sprite is changed, so that it fits the new picture and not
        // the one before.
        title->SetNativeSize();
    }
    // Set even when no title image is wired, and before the caption is written, since the caption
    // picks its words by this flag.
    m_bWin = true;
    ShowTitleCaption();
}

void GameOverUI::OnReplayBtnClick() {
    LoadScene("GameScene");
}

void GameOverUI::OnHomeBtnClick() {
    LoadScene("TitleScene");
}

// The click plays first and needs no loader; without a SceneLoader in the scene the button does
// nothing more.
void GameOverUI::LoadScene(const char* sScene) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
    if (SceneLoader* loader = FindFirst<SceneLoader>())
        loader->LoadScene(sScene);
}
