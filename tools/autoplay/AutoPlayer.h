#pragma once
#include <cstdint>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "tools/autoplay/NewcomerPlayer.h"
#include "tools/autoplay/ScreenReader.h"
#include "tools/autoplay/TargetTracker.h"

class Node;

// A player in code. Before each frame's input it looks at what is on screen (the world's
// sprites, the panels and buttons showing) and answers with pointer taps at screen points,
// queued on the same input path as a finger: it agrees to the privacy panel, starts the
// match, plays the arcade when it is free and skips it otherwise, picks bonuses, throws at
// the enemy nearest the king (leading it by its motion) or at waiting gems, and plays again
// from the results until it has finished its matches; then it asks the engine to stop.
//
// As a novice it plays a simple newcomer instead (NovicePlayer): the lowest enemy, once a
// second, the first card. As a newcomer it plays with a human's reactions and aim, knowing
// only what the screen has told it (NewcomerPlayer, its random draws from seed).
//
// It spends no coins unless told to buy upgrades: then it goes home from the results, and on
// the title opens the Upgrades screen and buys the cheapest next level it can pay for (the
// first row of those alike) until it can pay for none, before it starts the match.
class AutoPlayer : public EngineSystem {
public:
    enum class Style { Skilled, Novice, Newcomer };

    explicit AutoPlayer(int iMatches, Style style = Style::Skilled, uint64_t seed = 1,
                        bool bBuyUpgrades = false);

    void OnPollInput() override;

    int matchesFinished() const { return m_iMatchesFinished; }
    bool finished() const { return m_iMatchesFinished >= m_iMatches; }

    // Seconds from a tapped world point to the throw passing through it: the throw's
    // velocity is 1.4 times the point, against 1.4 times the world's gravity.
    static constexpr float kFlightSeconds = 1.f / 1.4f;

private:
    void Look();
    void PlayTitle();
    bool BuyUpgrades();
    void PlayMatch();
    bool WatchVideo();
    bool ChooseBonus(Node& panel);
    bool PlayArcade();
    bool LeaveResults(Node& results);
    bool ReadRule();
    void Throw();
    void ThrowAsNewcomer(bool bReady);
    bool Aim(const TargetTracker::Target& target);

    // True once obj has been showing for a player's reaction time; any other object starts
    // the wait again.
    bool Ready(Node& obj);
    void Tap(Vec2 screen);

    int m_iMatches;
    Style m_style;
    bool m_bBuyUpgrades;
    int m_iMatchesFinished = 0;
    int m_iFrame = 0;
    float m_fRealTime = 0;
    float m_fLastThrow = -1;

    Ref<Node> m_waitingFor;
    float m_fWaitingSince = 0;
    Ref<Node> m_lastResults;  // the results panel last counted as a finished match
    Ref<Node> m_startTapped;  // the title's start button, once tapped
    Ref<Node> m_shoppedFor;   // the title's start button, once the upgrades are bought
    Ref<Node> m_ballDropped;  // the arcade ball, once dropped
    Ref<Node> m_matchCanvas;
    Ref<Node> m_bonusPanel, m_resultPanel, m_arcadeMenu, m_ruleHint, m_gemHint;

    NewcomerPlayer m_newcomer;
    float m_fTapDue = -1;   // newcomer: scaled time its next tap is due; -1 none chosen
    float m_fReadDue = -1;  // newcomer: real time it has read the hint on screen
    bool m_bEarlyDecided = false;
    Ref<const SpriteView> m_aimedAt;  // null while trying out a point of the field
    Vec2 m_tryPoint;

    ScreenReader m_screen;
    TargetTracker m_tracker;
};
