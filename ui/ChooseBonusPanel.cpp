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
// Magnet and Chest may be picked three times per match, Life once.
constexpr int kMaxRepeatSelected = 2;
constexpr int kMaxLifeSelected = 0;
}  // namespace

void ChooseBonusPanel::Start() {
    if (Text* title = textTitle.get())
        title->SetText(GlobalConfig::Language("ChoosePanelTitle"));
}

std::vector<int> ChooseBonusPanel::BuildCandidates() const {
    std::vector<int> candidates;
    GlobalConfig* config = GlobalConfig::Instance();
    MainGame* game = MainGame::Instance();
    if (!config || !game)
        return candidates;
    const PlayerConfig& player = game->playerConfig;
    const int count = config->bonusConfig().GetCount();
    for (int id = 0; id < count; ++id) {
        const BonusConfig::BonusData* row = config->GetBonusData(id);
        if (!row) {
            Log::Warning("ChooseBonusPanel: the bonus table has no row " + std::to_string(id));
            continue;
        }
        if (row->m_iType == static_cast<int>(BonusKind::Weapon)) {
            candidates.push_back(id);
            continue;
        }
        const int selected = player.GetSelectedBonusCount(id);
        switch (static_cast<BonusType>(row->m_iMagic)) {
            case BonusType::Skill_Magnet:
            case BonusType::Skill_Chest:
                if (selected <= kMaxRepeatSelected)
                    candidates.push_back(id);
                break;
            case BonusType::Skill_Life:
                if (selected <= kMaxLifeSelected)
                    candidates.push_back(id);
                break;
            default:
                candidates.push_back(id);
                break;
        }
    }
    return candidates;
}

void ChooseBonusPanel::Show() {
    std::vector<int> candidates = BuildCandidates();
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
