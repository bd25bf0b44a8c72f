#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Text;
class UIZoomTransition;
class RealTimeParticle;
class ChooseBonusButton;

// The level-up offer: three different bonuses drawn from the bonus table, at most two of them
// marked for a rewarded video. The match stays paused until one is picked.
class ChooseBonusPanel : public Behaviour {
    CK_BEHAVIOUR(ChooseBonusPanel, Behaviour)

public:
    Ref<Text> textTitle;
    Ref<UIZoomTransition> transitionPanel;
    Ref<RealTimeParticle> particleSysFade;
    std::vector<Ref<ChooseBonusButton>> listChooseBtn;

    void Show();
    void Hide();

protected:
    void Start() override;
};
