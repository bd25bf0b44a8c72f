#include "ui/SceneLoader.h"

#include "platform/core/Scenes.h"
#include "platform/core/Time.h"

CK_METHODS(SceneLoader)

void SceneLoader::Start() {
    RunSequence(SceneStart());
}

Sequence SceneLoader::SceneStart() {
    // The cover stays active and never touches the interactable state.
    needSetActive = false;
    needSetInteractive = false;
    co_await CoverFadeOut();
}

// The fade runs in real time, so a scene can be left from a frozen match (the pause menu).
Sequence SceneLoader::CoverFadeOut() {
    ShowOut();
    co_await WaitRealSeconds(fadeTime);
}

Sequence SceneLoader::CoverFadeIn() {
    ShowIn();
    co_await WaitRealSeconds(fadeTime);
}

void SceneLoader::LoadScene(const std::string& sName) {
    // A second request restarts the load.
    StopSequences();
    RunSequence(LoadSequence(sName));
}

Sequence SceneLoader::LoadSequence(std::string sName) {
    co_await CoverFadeIn();
    // Every scene starts at the normal pace, whatever froze the one it replaces.
    Time::scale = 1;
    Scenes::Load(sName);
}
