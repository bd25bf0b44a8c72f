#pragma once
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "kinds/BonusType.h"
#include "kinds/HudUIRefreshItems.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class Text;
class UIHudBonusCount;

// The in-match overlay: the experience bar, the match clock (which also counts the Oil
// seconds down) and the bonus counters, redrawn wholesale or one quantity at a time from the
// event bus.
class GameHudUI : public Behaviour {
    CK_BEHAVIOUR(GameHudUI, Behaviour)

public:
    Ref<Image> expProgress;
    Ref<Text> timeText;
    std::vector<Ref<UIHudBonusCount>> listHudBonusCount;

    void ChangeExpProgress(float fRatio);
    void ResetExpProgress();
    float ExpProgress() const;

    void UpdateAllBonusCount();
    void UpdateTimeText(int minut, int second);
    void UpdateBonusCount(const std::string& sIcon, const std::string& sText, BonusKind bonusKind,
                          HudUIRefreshItems type);
    UIHudBonusCount* GetBonusCountItem(HudUIRefreshItems type) const;
    void OnRefreshItems(HudUIRefreshItems type);

    // One frame of the match clock with the given scaled seconds (the loop clamps them; a
    // caller may pass more): writes the clock and uses one second of Oil on each whole second.
    void AdvanceClock(float fDeltaTime);

    // "{0}:{1:D2}" of an Oil count in seconds.
    static std::string OilText(int iSeconds);

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;

private:
    GameEvents<HudUIRefreshItems>::HandlerId m_handlerId = 0;
};
