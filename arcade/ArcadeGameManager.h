#pragma once
#include <array>
#include <vector>

#include "kinds/IdCount.h"
#include "platform/core/Object.h"
#include "platform/core/SingletonBehaviour.h"

class ArcadeBall;
class Collider;
class Fade;
class Node;
class Image;
class Text;

// The pre-match prize game: from the third match on, a ball swings over a board of pegs and
// prize slots, the player drops it, and the slot it lands in gives the match's starting
// weapon (or nothing). Free once a calendar day, otherwise after a rewarded video; it can be
// skipped. When it slides away the match starts.
class ArcadeGameManager : public SingletonBehaviour<ArcadeGameManager> {
    CK_BEHAVIOUR(ArcadeGameManager, SingletonBehaviour<ArcadeGameManager>)

public:
    enum class ArcadeType { None = 0, BeforeGame = 1, AfterGame = 2 };

    Ref<ArcadeBall> arcadeBall;
    Ref<Text> textTitle;
    Ref<Text> textAdButton;
    Ref<Text> textCancelButton;
    std::vector<Ref<Node>> listPrizeUI;
    Ref<Node> menuGroup;
    Ref<Node> tipGroup;
    Ref<Fade> blackBg;
    Ref<Image> playButtonImage;

private:
    bool m_bBallAvailable = false;
    bool m_bFreePlay = false;
    ArcadeType m_type = ArcadeType::None;
    std::vector<IdCount> m_lstPrize;
    // The battlefield's colliders, switched off while the arcade is up.
    std::vector<Ref<Collider>> m_lstIdleColliders;

public:
    // The prizes as (weapon bonus id, throws), by the index the board's slots name.
    static constexpr std::array<IdCount, 6> kPrizeTable = {
        {{2, 8}, {5, 10}, {0, 15}, {4, 20}, {1, 10}, {3, 8}}};
    // Finished matches before the arcade is offered.
    static constexpr int kRoundsBeforeArcade = 2;
    // The panel waits this far to the left and leaves this far to the right.
    static constexpr float kOffScreenX = 6.f;
    static constexpr float kShowInSeconds = 1.f;
    static constexpr float kShowOutSeconds = 0.5f;
    // The menu's fade, then the ball appears.
    static constexpr float kBallDelaySeconds = 0.5f;
    // The prize notice slides in from and out to this x.
    static constexpr float kTipX = 4.2f;
    static constexpr float kTipSlideSeconds = 0.5f;
    static constexpr float kTipScale = 1.2f;
    static constexpr float kTipGrowSeconds = 2.f;

    // A slot reports the ball: a prize index, or -1 for nothing.
    void WinPrize(int iPrizeIndex);

    // Click handlers.
    void OnPlayButtonClick();
    void OnCancelButtonClick();

    bool IsFreePlay() const { return m_bFreePlay; }
    bool IsBallAvailable() const { return m_bBallAvailable; }
    ArcadeType Type() const { return m_type; }
    const std::vector<IdCount>& Prizes() const { return m_lstPrize; }

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    bool CheckHide() const;
    bool CheckFree();
    void Init();
    void ShowIn();
    void ShowOut();
    void PlayButtonClickProc();
    void PlayButtonClickDelay();
    void ShowPrizeTip(int iPrize, int iCount);
    // The board stands over the tower's ledges and battlements, and the physics has no layers
    // to keep the ball off them: they rest while the arcade is up, and come back before the
    // match starts.
    void IsolateBoard();
    void RestoreBattlefield();
};
