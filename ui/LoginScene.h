#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Node;
class SettingsPanel;
class Text;
class UpgradesPanel;

// The title screen: the bobbing title, the title music, the start button into the match, and
// the privacy panel that must be agreed to once before anything else (and before the
// advertising network is started).
class LoginScene : public Behaviour {
    CK_BEHAVIOUR(LoginScene, Behaviour)

public:
    Ref<Node> m_objTitle;
    Ref<Text> m_txtBtn;
    Ref<Node> m_objPrivacyPanel;
    // The settings gear: there once the privacy terms are agreed to.
    Ref<Node> m_objSettingsButton;
    // The settings it opens (the back key closes them).
    Ref<SettingsPanel> m_settingsPanel;
    // The Upgrades screen its button opens (the back key closes it too).
    Ref<UpgradesPanel> m_upgradesPanel;

private:
    float m_fTimeCounter = 0;
    bool m_bTitleDirDown = false;
    Vec3 m_posTitle{};
    bool m_bInPrivacyShow = false;
    int m_iPendingLanguage = -1;

public:
    // One leg of the bobbing: the rise (or fall) and how long it takes.
    static constexpr float kBobHeight = 0.4f;
    static constexpr float kBobSeconds = 2.f;

    // Click handlers.
    void OnClick();
    void OnAgreePrivacyClick();
    void OnDenyPrivacyClick();
    void OnPrivacyDetailClick();
    // A language picked on the title: stored at once, or kept until the privacy agreement so
    // that declining stores nothing.
    void OnLanguageChosen(int iLangIndex);

    // The start button's caption in the current language.
    void RefreshCaption();
    bool InPrivacyShow() const { return m_bInPrivacyShow; }

protected:
    void Start() override;
    // The back key on the title leaves the game, once the settings or upgrades over it are
    // closed.
    void Update() override;
    void StepUpdate() override;

private:
    void InitAd();
};
