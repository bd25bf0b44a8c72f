#pragma once

struct GameSceneContext;

// The battlefield of the match scene: camera, sky and hills, the tower with the king, fake
// kings, grave and oil, the ground and walls, the wind and petals, and the match controller
// with its thrown-object templates. Fills gameCamera, mainGame, king and windSimulator.
class BattlefieldBuilder {
public:
    static void Build(GameSceneContext& ctx);
};
