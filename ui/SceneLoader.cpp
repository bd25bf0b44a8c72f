#include "ui/SceneLoader.h"

#include "platform/core/Scenes.h"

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

Sequence SceneLoader::CoverFadeOut() {
    ShowOut();
    co_await WaitSeconds(fadeTime);
}

Sequence SceneLoader::CoverFadeIn() {
    ShowIn();
    co_await WaitSeconds(fadeTime);
}

void SceneLoader::LoadScene(const std::string& sName) {
    // A second request restarts the load.
    StopSequences();
    RunSequence(LoadSequence(sName));
}

Sequence SceneLoader::LoadSequence(std::string sName) {
    co_await CoverFadeIn();
    Scenes::Load(sName);
}
