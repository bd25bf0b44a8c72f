#pragma once

struct GameSceneContext;

// The match's pause: the pause button in the HUD under the clock, the pause menu (Resume,
// Restart, Home, the settings gear) over the whole match interface, and the PauseController
// on the canvas that drives both and follows the window's focus. Needs the canvas and the screens
// manager of the context.
class PauseScreenBuilder {
public:
    static void Build(GameSceneContext& ctx);
};
