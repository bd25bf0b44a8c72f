/*
 * Switches the game's language from a row of buttons. A click loads the new table, has the
 * captions and the HUD written again, hands the choice over to be stored and then lights the
 * matching button in every row.
 */
#include "ui/LanguageChoice.h"

#include <iterator>

#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/core/Engine.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "ui/HudProgress.h"
#include "ui/LocalizedText.h"
#include "ui/LoginScene.h"

CK_METHODS(LanguageChoice)

namespace {
constexpr const char* kSelectedSprite = "button";
constexpr const char* kPlainSprite = "button_blue";
}  // namespace

void LanguageChoice::OnActivate() {
    m_iShown = CurrentLanguage();
    ShowSelection();
}

int LanguageChoice::CurrentLanguage() {
    GlobalConfig* config = GlobalConfig::Instance();
    const int stored = config ? config->profileConfig().Language() : -1;
    // -1 in the profile, or no config at all, means nothing was chosen yet.
    return stored == -1 ? kEnglish : stored;
}

void LanguageChoice::OnLanguageClick(int iLangIndex) {
    GlobalConfig* config = GlobalConfig::Instance();
    if (!config)
        return;
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
    // The table is replaced first, because the captions refreshed next read from it.
    config->ReloadLanguage(iLangIndex);
    LocalizedText::RefreshAll();
    // HudProgress compares numbers, not words, so without this it would keep the old language
    // until the level or wave changed.
    for (HudProgress* progress : Engine::Current().FindAll<HudProgress>())
        progress->Invalidate();
    // The title decides when the choice may be stored (not before the privacy agreement).
    if (LoginScene* login = m_loginScene.get())
        login->OnLanguageChosen(iLangIndex);
    else
        config->profileConfig().SetLanguage(iLangIndex);
    // Every row of language buttons on screen (the title's and the settings') agrees.
    for (LanguageChoice* choice : Engine::Current().FindAll<LanguageChoice>()) {
        // Set directly rather than read through CurrentLanguage: while the privacy panel is up,
        // the profile still holds the earlier choice.
        choice->m_iShown = iLangIndex;
        choice->ShowSelection();
    }
}

void LanguageChoice::ShowSelection() {
    const int current = m_iShown;
    // Button i stands for kLanguages[i], so a current language of 2 lights the second button. The
    // loop ends with the shorter list.
    for (size_t i = 0; i < m_lstButtonImage.size() && i < std::size(kLanguages); ++i)
        if (Image* image = m_lstButtonImage[i].get())
            image->SetSprite(
                Resources::LoadSprite(kLanguages[i] == current ? kSelectedSprite : kPlainSprite));
}
