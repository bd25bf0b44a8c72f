#include "ui/ChooseBonusPanel.h"

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "ui/ChooseBonusButton.h"
#include "ui/GameUIManager.h"
#include "ui/UIFadeTransition.h"
#include "ui/UIZoomTransition.h"

CK_METHODS(ChooseBonusPanel, CK_METHOD(ChooseBonusPanel, Show), CK_METHOD(ChooseBonusPanel, Hide))

namespace {
constexpr int kButtonCount = 3;
constexpr int kMaxAdMarks = 2;
}  // namespace

void ChooseBonusPanel::Start() {
    if (Text* title = textTitle.get())
        title->SetText(GlobalConfig::Language("ChoosePanelTitle"));
}

void ChooseBonusPanel::Show() {
    MainGame* game = MainGame::Instance();
    std::vector<int> candidates = game ? game->playerConfig.BonusCandidates() : std::vector<int>{};
    if (candidates.empty()) {
        // Damaged data: nothing to offer, so the match goes on without a panel.
        Log::Warning("ChooseBonusPanel: no bonus to offer; the match resumes");
        if (GameUIManager* ui = GameUIManager::Instance())
            ui->ResumeMatchNextFrame();
        return;
    }
    if (UIFadeTransition* fade = GetComponent<UIFadeTransition>())
        fade->ShowIn();
    if (UIZoomTransition* zoom = transitionPanel.get())
        zoom->ShowIn();

    int iAdMarks = 0;
    for (int k = 0; k < kButtonCount && k < static_cast<int>(listChooseBtn.size()); ++k) {
        ChooseBonusButton* button = listChooseBtn[static_cast<size_t>(k)].get();
        if (!button)
            continue;
        // Fewer candidates than cards (damaged data): the cards left over are hidden.
        button->node().SetActive(!candidates.empty());
        if (candidates.empty())
            continue;
        const int drawn = Random::Range(0, static_cast<int>(candidates.size()));
        button->Initialize(candidates[static_cast<size_t>(drawn)], iAdMarks != kMaxAdMarks);
        iAdMarks += button->HasAD() ? 1 : 0;
        candidates.erase(candidates.begin() + drawn);
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("bonusready");
}

void ChooseBonusPanel::Hide() {
    if (UIFadeTransition* fade = GetComponent<UIFadeTransition>())
        fade->ShowOut();
    if (UIZoomTransition* zoom = transitionPanel.get())
        zoom->ShowOut();
}
