/*
 * Leaves the first scene by loading the match from Start.
 */
#include "scenes/SceneStarter.h"

#include "platform/core/SceneManager.h"
#include "scenes/Scenes.h"

CK_METHODS(SceneStarter)

void SceneStarter::Start() {
    SceneManager::LoadScene(Scenes::kGameScene);
}
