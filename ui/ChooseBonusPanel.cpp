/*
 * Deals the player's bonus candidates out to the cards and runs the panel's transitions in and
 * out. Show builds a fresh BonusOffer from the current match and gives each wired card the next
 * entry. With nothing to offer it hands control to GameUIManager and returns before a transition
 * starts. Hide only plays the transitions out and leaves the match's pause as it is.
 */
#include "ui/ChooseBonusPanel.h"

#include "core/BonusOffer.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "kinds/TextKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "ui/ChooseBonusButton.h"
#include "ui/GameUIManager.h"
#include "ui/UIFadeTransition.h"
#include "ui/UIZoomTransition.h"

CK_METHODS(ChooseBonusPanel)

namespace {
constexpr int kButtonCount = 3;
}  // namespace

void ChooseBonusPanel::Start() {
    if (Text* title = textTitle.get())
        title->SetText(GlobalConfig::Language(TextKeys::ChoosePanelTitle));
}

void ChooseBonusPanel::Show() {
    MainGame* game = MainGame::Instance();
    // Without a MainGame the candidate list is empty, which takes the same way out as damaged
    // data.
    BonusOffer offer(game ? game->playerConfig.BonusCandidates() : std::vector<int>{});
    if (offer.empty()) {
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

    for (int k = 0; k < kButtonCount && k < static_cast<int>(listChooseBtn.size()); ++k) {
        ChooseBonusButton* button = listChooseBtn[static_cast<size_t>(k)].get();
        if (!button)
            continue;
        // Fewer candidates than cards (damaged data): the cards left over are hidden.
        button->node().SetActive(!offer.empty());
        // Next is reached only while the offer still holds a card: with two candidates and three
        // cards, the third card stops here.
        if (offer.empty())
            continue;
        const BonusOffer::Card card = offer.Next();
        button->Initialize(card.iBonusID, card.bAD);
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
