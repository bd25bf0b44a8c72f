#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class LoginScene;

// Language buttons: a choice loads its table at once, so every caption changes on the spot, and
// is stored in the profile (on the title, only once the player has agreed to the privacy terms).
class LanguageChoice : public Behaviour {
    CK_BEHAVIOUR(LanguageChoice, Behaviour)

public:
    // The languages offered, by table index, in the order of their buttons.
    static constexpr int kEnglish = 1;
    static constexpr int kChinese = 2;
    static constexpr int kLanguages[] = {kEnglish, kChinese};

    // One button picture per language, in the order above.
    std::vector<Ref<Image>> m_lstButtonImage;
    Ref<LoginScene> m_loginScene;

    void OnLanguageClick(int iLangIndex);
    // The table index in use: the stored choice, or English before any.
    static int CurrentLanguage();

protected:
    void OnActivate() override;

private:
    // The chosen language's button stands out; the others stay plain.
    void ShowSelection();

    int m_iShown = kEnglish;
};
