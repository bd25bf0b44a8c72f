#pragma once

class Camera;
class Node;
class MainGame;
class King;
class WindSimulator;
class GameUIManager;
class SoldierManager;
class ArcadeGameManager;

// What the parts of the match scene hand to each other while it is built: the references
// the managers hold to each other (singletons are not reachable until the scene wakes).
struct GameSceneContext {
    Camera* gameCamera = nullptr;
    MainGame* mainGame = nullptr;
    King* king = nullptr;
    WindSimulator* windSimulator = nullptr;
    Node* canvas = nullptr;  // the match's UI canvas root
    GameUIManager* uiManager = nullptr;
    SoldierManager* soldierManager = nullptr;
    ArcadeGameManager* arcade = nullptr;
};
