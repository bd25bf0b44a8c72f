#pragma once
#include <array>

#include "kinds/SoldierKind.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GlobalConfig;
class Image;
class Node;
class Text;
class UIFadeTransition;

// The end of a match in two stages: the loss or victory title, then the results panel with
// this match's survival time (with the old best when it beats the best, and "New record!"
// large over the panel), the best record and the buttons to play again or go home to the
// title, and under it how the match went: the wave and level reached, the throws, the coins
// earned (with the total) and the enemies defeated by kind. The coins are added to the
// profile with the record, when the title shows.
class GameOverUI : public Behaviour {
    CK_BEHAVIOUR(GameOverUI, Behaviour)

public:
    Ref<Text> m_txtTimeTitle;
    Ref<Text> m_txtTime;
    Ref<Text> m_txtRecord;
    Ref<Text> m_txtPlayBtn;
    Ref<Text> m_txtHomeBtn;
    // "New record!" over the panel, shown only when this match beats an earlier best.
    Ref<Node> m_objNewRecord;
    Ref<Text> m_txtNewRecord;
    Ref<Text> m_txtOldBest;
    // The wave reached, the level and the throws, each under its caption.
    enum Figure { FigureWave, FigureLevel, FigureThrows, FigureCount };
    std::array<Ref<Text>, FigureCount> m_txtFigureTitles;
    std::array<Ref<Text>, FigureCount> m_txtFigures;
    // The coins this match earned, and the total they make.
    Ref<Text> m_txtCoinsTitle;
    Ref<Text> m_txtCoins;
    Ref<Text> m_txtCoinsTotal;
    Ref<Text> m_txtDefeatedTitle;
    std::array<Ref<Text>, kSoldierKinds> m_txtDefeated;  // by SoldierKind
    Ref<UIFadeTransition> m_panel;
    Ref<Image> m_imgTitle;
    // The words on the title's ribbon, in the player's language.
    Ref<Text> m_txtTitle;

    void ShowPanel();
    void SetWinTitle();
    void OnReplayBtnClick();
    void OnHomeBtnClick();

protected:
    void Start() override;

private:
    void ShowTitleCaption();
    void ShowRecord(int iOldBest, int iBest);
    void ShowFigures();
    void EarnCoins(GlobalConfig* pConfig);

    void LoadScene(const char* sScene);

    bool m_bWin = false;
    bool m_bNewRecord = false;
};
