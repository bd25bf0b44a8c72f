#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class Text;
class UIFadeTransition;

// The end of a match in two stages: the loss or victory title, then the results panel with
// this match's survival time, the best record and a button to play again.
class GameOverUI : public Behaviour {
    CK_BEHAVIOUR(GameOverUI, Behaviour)

public:
    Ref<Text> m_txtTimeTitle;
    Ref<Text> m_txtTime;
    Ref<Text> m_txtRecord;
    Ref<Text> m_txtPlayBtn;
    Ref<UIFadeTransition> m_panel;
    Ref<Image> m_imgTitle;
    // The words on the title's ribbon, in the player's language.
    Ref<Text> m_txtTitle;

    void ShowPanel();
    void SetWinTitle();
    void OnReplayBtnClick();

protected:
    void Start() override;

private:
    void ShowTitleCaption();

    bool m_bWin = false;
};
