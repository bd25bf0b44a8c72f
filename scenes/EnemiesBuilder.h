#pragma once

struct GameSceneContext;

// The enemies of the match scene: the wave spawner with its enemy templates by kind. Fills
// soldierManager.
class EnemiesBuilder {
public:
    static void Build(GameSceneContext& ctx);
};
