/*
 * Runs the title screen in two states, told apart by m_bInPrivacyShow. Without a stored agreement,
 * Start raises the privacy panel, hides the gear and leaves the ad SDK unstarted; agreeing
 * reverses that and stores the agreement. Update deals with the back key, while StepUpdate moves
 * the title from the position Start recorded.
 */
#include "ui/LoginScene.h"

#include "ads/AdManager.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "kinds/TextKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"
#include "ui/SceneLoader.h"
#include "ui/SettingsPanel.h"
#include "ui/UpgradesPanel.h"

CK_METHODS(LoginScene)

void LoginScene::Start() {
    RefreshCaption();
    if (Node* title = m_objTitle.get())
        m_posTitle = title->transform.position();
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlayMusic("login");

    GlobalConfig* config = GlobalConfig::Instance();
    // With no config the agreement cannot be read, so it counts as not given and the panel is
    // shown.
    if (config && config->profileConfig().PrivacyAgreed()) {
        InitAd();
        return;
    }
    if (Node* panel = m_objPrivacyPanel.get())
        panel->SetActive(true);
    if (Node* gear = m_objSettingsButton.get())
        gear->SetActive(false);
    m_bInPrivacyShow = true;
}

void LoginScene::RefreshCaption() {
    if (Text* caption = m_txtBtn.get())
        caption->SetText(GlobalConfig::Language(TextKeys::StartGame));
}

void LoginScene::Update() {
    if (!Input::TakeBack())
        return;
    // One press closes one thing: settings come before upgrades, and the game quits only when
    // neither is active, which includes the time the privacy panel is up.
    if (SettingsPanel* settings = m_settingsPanel.get(); settings && settings->node().active())
        settings->Close();
    else if (UpgradesPanel* upgrades = m_upgradesPanel.get(); upgrades && upgrades->node().active())
        upgrades->Close();
    else
        Device::Quit();
}

void LoginScene::StepUpdate() {
    Node* title = m_objTitle.get();
    if (!title)
        return;
    m_fTimeCounter += Time::deltaTime;
    // With 0.4 over 2 seconds, a counter of 0.5 gives p = 0.25 and an offset of 0.1. The clamp
    // keeps a late step from overshooting: a counter of 2.1 still ends the leg at 0.4.
    const float p = Math::Clamp01(m_fTimeCounter / kBobSeconds);
    const float offset = m_bTitleDirDown ? -kBobHeight * p : kBobHeight * p;
    title->transform.SetPosition(m_posTitle + Vec3{0, offset, 0});
    if (m_fTimeCounter >= kBobSeconds) {
        m_fTimeCounter = 0;
        m_bTitleDirDown = !m_bTitleDirDown;
        // The end of this leg is the base of the next, so the turn has no jump.
        m_posTitle = title->transform.position();
    }
}

void LoginScene::OnClick() {
    if (m_bInPrivacyShow)
        return;
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
    // The damaged-data notice is on screen; nothing is played, nothing stored.
    if (const GlobalConfig* config = GlobalConfig::Instance(); config && !config->Playable()) {
        Log::Error("Start: the game data has no waves, so no match can be played");
        return;
    }
    if (SceneLoader* loader = FindFirst<SceneLoader>())
        loader->LoadScene("GameScene");
}

void LoginScene::OnAgreePrivacyClick() {
    if (Node* panel = m_objPrivacyPanel.get())
        panel->SetActive(false);
    if (Node* gear = m_objSettingsButton.get())
        gear->SetActive(true);
    InitAd();
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        config->profileConfig().SetPrivacyAgreed(true);
        // -1 means no language was picked while the panel was up, so the stored choice is left as
        // it was.
        if (m_iPendingLanguage != -1)
            config->profileConfig().SetLanguage(m_iPendingLanguage);
    }
    m_iPendingLanguage = -1;
    m_bInPrivacyShow = false;
}

void LoginScene::OnLanguageChosen(int iLangIndex) {
    RefreshCaption();
    if (m_bInPrivacyShow) {
        m_iPendingLanguage = iLangIndex;
        return;
    }
    if (GlobalConfig* config = GlobalConfig::Instance())
        config->profileConfig().SetLanguage(iLangIndex);
}

void LoginScene::OnDenyPrivacyClick() {
    Device::Quit();
}

void LoginScene::OnPrivacyDetailClick() {
    Device::OpenURL(CROWNKEEP_POLICY_URL);
}

void LoginScene::InitAd() {
    if (AdManager* ads = AdManager::Instance())
        ads->InitSDK();
}
