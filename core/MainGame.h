#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "core/PanelInCharge.h"
#include "core/PlayerConfig.h"
#include "kinds/SoldierKind.h"
#include "platform/core/Object.h"
#include "platform/core/SingletonBehaviour.h"

class Template;
class Camera;
class King;
class WindSimulator;
class Fade;
class Node;

// The spine of a match: turns taps into throws from the tower top, gathers experience and
// raises the level, keeps the king target, holds the wind and ends the match.
class MainGame : public SingletonBehaviour<MainGame> {
    CK_BEHAVIOUR(MainGame, SingletonBehaviour<MainGame>)

public:
    // Template settings, wired by the scene.
    std::vector<const Template*> prefabBall;  // indexed by weapon id + 1
    Ref<Camera> gameCamera;
    Ref<King> king;
    Ref<WindSimulator> windSimulator;
    Ref<Fade> towerOil;
    std::vector<Ref<Node>> lstFakeKings;
    Ref<Node> ballToLaunch;
    // The ring shown by the launch indicator when a tap comes before the next throw is ready.
    const Template* prefabNotReady = nullptr;

private:
    Ref<Node> kingTarget;
    bool gameOver = false;
    bool gameStart = false;
    int windDirection = 0;
    bool paused = false;
    int throwCount = 0;
    std::array<int, kSoldierKinds> defeated{};

public:
    PlayerConfig playerConfig;
    // Which screen is in front of this match (the bonus choice, the pause menu, ...).
    PanelInCharge panelInCharge;

    // Where thrown objects start, and the factor from the tapped world point to the throw.
    static constexpr float kSpawnY = 3.5f;
    static constexpr float kThrowScale = 1.4f;
    // Taps at or above this world height are on the HUD's band or the sky over it, where
    // nothing is to be hit: they never throw.
    static constexpr float kSkyBandY = 4.6f;

    bool IsGameOver() const { return gameOver; }
    bool IsGameStart() const { return gameStart; }
    bool IsPaused() const { return paused; }
    // Objects thrown this match.
    int ThrowCount() const { return throwCount; }
    // Enemies of a kind defeated this match, counted as each one drops its gem.
    int Defeated(SoldierKind kind) const { return defeated[static_cast<size_t>(kind)]; }
    void CountDefeat(SoldierKind kind) { ++defeated[static_cast<size_t>(kind)]; }
    int WindDirection() const { return windDirection; }
    int ExpValue() const { return playerConfig.m_iExpValue; }
    int ExpFullRange() const { return playerConfig.m_iExpFullRange; }
    Node* KingTarget() const { return kingTarget.get(); }

    void StartGame();
    void AddExp(int iAdd);
    // True: the real king falls; false: a fake king absorbed the attack.
    bool KingFall();
    void GameOver();
    float GetKingTargetPosX() const;

    void WindBlow(int iWindDir);
    void WindStop();
    void ResumWindBlow();
    void StartPetals();
    void StopPetals();

    void EnableFakeKing();
    void DisableFakeKing();
    void ShowTowerOil();
    void HideTowerOil();

    void EnableBallToLaunch(bool bEnable);
    void ChangeBallToLaunch(int iWeapon);
    // The launch indicator's sprite name for a weapon id (-1 to 5), or null.
    static const char* LaunchSpriteName(int iWeapon);

    void PauseGame();
    void ResumeGame();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsPointerOverUIObject() const;
    // The pointer's point in the world, through the game camera.
    Vec3 PointerWorld() const;
    void LevelUp(int iInitialExp);
    void Throw();
    // A tap that cannot throw yet is not silently lost: a ring and a soft sound say so (the
    // tap itself is dropped; there is no queued throw).
    void RefuseThrow();
};
