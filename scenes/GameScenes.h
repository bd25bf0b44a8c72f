#pragma once

class Camera;

// Registers the game's two scenes: "TitleScene" (the first) and the match "GameScene".
class GameScenes {
public:
    static constexpr const char* kTitleScene = "TitleScene";
    static constexpr const char* kGameScene = "GameScene";
    static void RegisterAll();
    // The objects that serve the whole run: the config holder and the sound player, built
    // first so the holder has loaded before anything reads a caption; those already carried
    // over from an earlier scene are kept.
    static void BuildPersistentServices();
    // The scene's "Main Camera" at the default size, fitted to the screen by CameraAdjust.
    static Camera* BuildMainCamera();
};
