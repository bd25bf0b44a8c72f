#pragma once

struct GameSceneContext;
class SceneLoader;

// The screens of the match scene: the canvas with GameUIManager, the HUD, the bonus choice
// panel, the weapon panel, the game-over screen, and the scene loader's cover. Fills canvas
// and uiManager.
class ScreensBuilder {
public:
    static void Build(GameSceneContext& ctx);
    // A scene's loader on its full-screen cover, on a canvas of its own above the scene's
    // interface; every scene that changes scenes builds one.
    static SceneLoader* BuildSceneLoader();
};
