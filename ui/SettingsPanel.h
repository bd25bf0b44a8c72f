#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class LocalizedText;

// The player's settings, opened by a gear on the title and in the pause menu: music on or
// off, sound effects on or off, vibration on or off (where the device buzzes), reduced motion,
// left-handed, larger text, the language (its own buttons) and the privacy policy. Every change
// takes effect at once and is kept in the profile.
class SettingsPanel : public Behaviour {
    CK_BEHAVIOUR(SettingsPanel, Behaviour)

public:
    // Template settings, wired by the scene: each switch's button picture and caption.
    Ref<Image> musicButton;
    Ref<LocalizedText> musicCaption;
    Ref<Image> effectsButton;
    Ref<LocalizedText> effectsCaption;
    Ref<Image> vibrationButton;
    Ref<LocalizedText> vibrationCaption;
    Ref<Image> reducedMotionButton;
    Ref<LocalizedText> reducedMotionCaption;
    Ref<Image> leftHandedButton;
    Ref<LocalizedText> leftHandedCaption;
    Ref<Image> largerTextButton;
    Ref<LocalizedText> largerTextCaption;

    // How much larger captions are drawn with the larger-text setting on: a step a reader
    // notices that still lets most captions keep their lines.
    static constexpr float kLargerTextScale = 1.25f;
    // Captions drawn at the size the stored setting asks for (as each scene is built).
    static void FollowTextSize();

    void Open();
    void Close();
    void OnMusicClick();
    void OnEffectsClick();
    void OnVibrationClick();
    void OnReducedMotionClick();
    void OnLeftHandedClick();
    void OnLargerTextClick();
    // The privacy policy in the system browser, as from the title's privacy panel.
    void OnPolicyClick();

protected:
    void OnActivate() override;

private:
    // The switches as the sound player has them: a lit button reads "On", a plain one "Off".
    void ShowSwitches();
};
