#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class Node;
class Text;
class UIFadeTransition;

// The end of a match in two stages: the loss or victory title, then the results panel with
// this match's survival time (with "New record!" when it beats the best), the best record and
// the buttons to play again or go home to the title.
class GameOverUI : public Behaviour {
    CK_BEHAVIOUR(GameOverUI, Behaviour)

public:
    Ref<Text> m_txtTimeTitle;
    Ref<Text> m_txtTime;
    Ref<Text> m_txtRecord;
    Ref<Text> m_txtPlayBtn;
    Ref<Text> m_txtHomeBtn;
    // "New record!" beside the time, shown only when this match beats an earlier best.
    Ref<Node> m_objNewRecord;
    Ref<Text> m_txtNewRecord;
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

    void LoadScene(const char* sScene);

    bool m_bWin = false;
    bool m_bNewRecord = false;
};
