/*
 * Creates the config holder and sound player, and registers a build function for each of the two
 * scenes. The match is assembled by four builders that share one context, earlier ones filling in
 * pointers for later ones to use.
 */
#include "scenes/GameScenes.h"

#include "core/CameraAdjust.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/EnemiesBuilder.h"
#include "scenes/GameSceneContext.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/TitleSceneBuilder.h"
#include "ui/SettingsPanel.h"

void GameScenes::BuildPersistentServices() {
    if (!GlobalConfig::Instance())
        Node::Create("GlobalConfig")->AddComponent<GlobalConfig>();
    // A player carried over from an earlier scene ends the method here, so any further service has
    // to be created above this check.
    if (SFXPlayer::Instance())
        return;
    Node* sfx = Node::Create("SFXPlayer");
    auto* player = sfx->AddComponent<SFXPlayer>();
    // Separate sources let music, layer and sounds play at once; only the sound source is not set
    // to loop.
    player->musicSource = sfx->AddComponent<AudioSource>();
    player->musicSource->loop = true;
    player->soundSource = sfx->AddComponent<AudioSource>();
    player->layerSource = sfx->AddComponent<AudioSource>();
    player->layerSource->loop = true;
}

void GameScenes::RegisterAll() {
    // Each scene's captions at the size the larger-text setting asks for as it is built.
    Scenes::Register(kTitleScene, [] {
        SettingsPanel::FollowTextSize();
        TitleSceneBuilder::Build();
    });
    Scenes::Register(kGameScene, [] {
        SettingsPanel::FollowTextSize();
        // Lives only until this function returns, so builders must copy the pointers they need and
        // never keep a reference to the context itself.
        GameSceneContext ctx;
        BattlefieldBuilder::Build(ctx);
        ScreensBuilder::Build(ctx);
        EnemiesBuilder::Build(ctx);
        ArcadeBuilder::Build(ctx);
    });
}

Camera* GameScenes::BuildMainCamera() {
    Node* obj = Node::Create("Main Camera");
    obj->tag = Camera::kMainTag;
    obj->transform.SetPosition({0, 0, -10});
    auto* camera = obj->AddComponent<Camera>();
    camera->size = Camera::kDefaultSize;
    obj->AddComponent<CameraAdjust>();
    return camera;
}
