/*
 * Creates the long-lived services and the main camera, and registers how each scene is built; the
 * registered lambdas build nothing until the scene manager runs them.
 */
#include "scenes/Scenes.h"

#include "core/CameraAdjust.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/EnemiesBuilder.h"
#include "scenes/GameSceneContext.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/TitleSceneBuilder.h"

void Scenes::BuildPersistentServices() {
    GameObject::Create("GlobalConfig")->AddComponent<GlobalConfig>();

    GameObject* sfx = GameObject::Create("SFXPlayer");
    auto* player = sfx->AddComponent<SFXPlayer>();
    // Two sources on one object, so that looping stays with the music alone.
    player->musicSource = sfx->AddComponent<AudioSource>();
    player->musicSource->loop = true;
    player->soundSource = sfx->AddComponent<AudioSource>();
}

void Scenes::RegisterAll() {
    SceneManager::RegisterScene(kTitleScene, [] { TitleSceneBuilder::Build(); });
    SceneManager::RegisterScene(kGameScene, [] {
        // The context lives only while this lambda runs, so a builder must not keep its address.
        // ScreensBuilder fills in canvas and uiManager, so they are set for the two builders after
        // it.
        GameSceneContext ctx;
        BattlefieldBuilder::Build(ctx);
        ScreensBuilder::Build(ctx);
        EnemiesBuilder::Build(ctx);
        ArcadeBuilder::Build(ctx);
    });
}

Camera* Scenes::BuildMainCamera() {
    GameObject* obj = GameObject::Create("Main Camera");
    obj->tag = "MainCamera";
    obj->transform.SetPosition({0, 0, -10});
    auto* camera = obj->AddComponent<Camera>();
    camera->orthographicSize = Camera::kDefaultSize;
    obj->AddComponent<CameraAdjust>();
    return camera;
}
