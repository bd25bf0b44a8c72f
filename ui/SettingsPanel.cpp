/*
 * Draws the settings switches and handles their clicks. A switch handler flips the stored value,
 * applies whatever must change at once, plays the click and redraws all the switches. Music and
 * effects go through SFXPlayer, the other switches through ProfileConfig. The panel keeps no copy
 * of their state, so ShowSwitches reads it back each time.
 */
#include "ui/SettingsPanel.h"

#include "core/Haptics.h"
#include "core/SFXPlayer.h"
#include "data/ProfileConfig.h"
#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/HandedPlacement.h"
#include "ui/LocalizedText.h"

CK_METHODS(SettingsPanel)

namespace {
// The caption is localized, so it follows a language chosen while the panel is open.
void ShowSwitch(Image* button, LocalizedText* caption, bool bOn) {
    // Button and caption are checked separately, so a switch wired with just one of them still
    // shows its state.
    if (button)
        button->SetSprite(Resources::LoadSprite(bOn ? "button" : "button_blue"));
    if (caption) {
        caption->m_sKey = bOn ? TextKeys::SettingOn : TextKeys::SettingOff;
        caption->Refresh();
    }
}

void PlayClick() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
}
}  // namespace

void SettingsPanel::OnActivate() {
    ShowSwitches();
}

void SettingsPanel::Open() {
    PlayClick();
    node().SetActive(true);
    // Redrawn here too, so Open does not depend on when OnActivate runs.
    ShowSwitches();
}

void SettingsPanel::Close() {
    PlayClick();
    node().SetActive(false);
}

void SettingsPanel::OnMusicClick() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->SetMusicOn(!sfx->MusicOn());
    PlayClick();
    ShowSwitches();
}

void SettingsPanel::OnEffectsClick() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->SetEffectsOn(!sfx->EffectsOn());
    // Heard only when switched on: the click says the effects are back.
    PlayClick();
    ShowSwitches();
}

void SettingsPanel::OnVibrationClick() {
    ProfileConfig profile;
    profile.SetVibrationOn(!profile.VibrationOn());
    PlayClick();
    // A buzz says it is back on.
    Haptics::Pulse(Haptics::kLevelUpMs);
    ShowSwitches();
}

void SettingsPanel::OnReducedMotionClick() {
    ProfileConfig profile;
    profile.SetReducedMotion(!profile.ReducedMotion());
    PlayClick();
    ShowSwitches();
}

void SettingsPanel::OnLeftHandedClick() {
    ProfileConfig profile;
    // Must be stored before PlaceAll, because HandedPlacement::Place reads the setting through its
    // own ProfileConfig and would otherwise place by the old value.
    profile.SetLeftHanded(!profile.LeftHanded());
    // From the pause menu the match's buttons move before it resumes.
    HandedPlacement::PlaceAll();
    PlayClick();
    ShowSwitches();
}

void SettingsPanel::FollowTextSize() {
    // The scale is assigned, not multiplied, so repeated calls leave it at 1.25 or 1.
    Text::readingScale = ProfileConfig().LargerText() ? kLargerTextScale : 1.f;
}

void SettingsPanel::OnLargerTextClick() {
    ProfileConfig profile;
    profile.SetLargerText(!profile.LargerText());
    // Reads the setting back from the profile, so it has to follow SetLargerText.
    FollowTextSize();
    PlayClick();
    ShowSwitches();
}

void SettingsPanel::OnPolicyClick() {
    PlayClick();
    Device::OpenURL(CROWNKEEP_POLICY_URL);
}

void SettingsPanel::ShowSwitches() {
    // Without a sound player, music and effects are drawn as on, and clicking them changes
    // nothing.
    const SFXPlayer* sfx = SFXPlayer::Instance();
    ShowSwitch(musicButton.get(), musicCaption.get(), !sfx || sfx->MusicOn());
    ShowSwitch(effectsButton.get(), effectsCaption.get(), !sfx || sfx->EffectsOn());
    const ProfileConfig profile;
    ShowSwitch(vibrationButton.get(), vibrationCaption.get(), profile.VibrationOn());
    ShowSwitch(reducedMotionButton.get(), reducedMotionCaption.get(), profile.ReducedMotion());
    ShowSwitch(leftHandedButton.get(), leftHandedCaption.get(), profile.LeftHanded());
    ShowSwitch(largerTextButton.get(), largerTextCaption.get(), profile.LargerText());
}
