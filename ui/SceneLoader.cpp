#include "ui/SceneLoader.h"

#include "platform/core/SceneManager.h"

CK_METHODS(SceneLoader)

void SceneLoader::Start() {
    StartCoroutine(SceneStart());
}

Sequence SceneLoader::SceneStart() {
    // The cover stays active and never touches the interactable state.
    needSetActive = false;
    needSetInteractive = false;
    co_await CoverFadeOut();
}

Sequence SceneLoader::CoverFadeOut() {
    ShowOut();
    co_await WaitForSeconds(fadeTime);
}

Sequence SceneLoader::CoverFadeIn() {
    ShowIn();
    co_await WaitForSeconds(fadeTime);
}

void SceneLoader::LoadScene(const std::string& sName) {
    // A second request restarts the load.
    StopAllCoroutines();
    StartCoroutine(LoadSequence(sName));
}

Sequence SceneLoader::LoadSequence(std::string sName) {
    co_await CoverFadeIn();
    SceneManager::LoadScene(sName);
}
