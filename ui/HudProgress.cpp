/*
 * Polls the match each frame and compares level, wave and wave count with those last written, so
 * text is formatted just when one differs. Invalidate works by setting the remembered values to
 * -1.
 */
#include "ui/HudProgress.h"

#include <algorithm>

#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "enemies/SoldierManager.h"
#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "ui/TextFormat.h"

CK_METHODS(HudProgress)

void HudProgress::Update() {
    const MainGame* game = MainGame::Instance();
    const GlobalConfig* config = GlobalConfig::Instance();
    const SoldierManager* soldiers = SoldierManager::Instance();
    if (!game)
        return;
    // Equal flags mean the box is in the wrong state, shown after the end or hidden during play.
    if (Node* panel = box.get(); panel && panel->active() == game->IsGameOver())
        panel->SetActive(!game->IsGameOver());
    const int level = game->playerConfig.m_iPlayerLevel;
    if (level != m_iShownLevel) {
        m_iShownLevel = level;
        if (Text* t = levelText.get())
            t->SetText(TextFormat::Format(GlobalConfig::Language(TextKeys::HudLevel), {level}));
    }
    // For 14 waves, index -1 shows 1, 2 shows 3 and 14 stays at 14. std::max keeps the upper bound
    // at 1 when there are no waves, as std::clamp needs low <= high.
    const int count = config ? config->GetBattleConfig().WaveCount() : 0;
    // Before the first wave starts the player is on wave 1; after the last, on the last.
    const int wave = std::clamp((soldiers ? soldiers->WaveIndex() : -1) + 1, 1, std::max(1, count));
    if (wave != m_iShownWave || count != m_iShownWaveCount) {
        m_iShownWave = wave;
        m_iShownWaveCount = count;
        if (Text* t = waveText.get())
            t->SetText(
                TextFormat::Format(GlobalConfig::Language(TextKeys::HudWave), {wave, count}));
    }
}
