#pragma once
#include <vector>

#include "data/BonusConfig.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class Text;

// One card of the bonus choice: icon, name with its value, description, three level stars and
// the mark of a choice that is granted only after a rewarded video.
class ChooseBonusButton : public Behaviour {
    CK_BEHAVIOUR(ChooseBonusButton, Behaviour)

public:
    Ref<Image> imgIcon;
    Ref<Text> txtName;
    Ref<Text> txtDesc;
    std::vector<Ref<Image>> listStarIcons;
    Ref<Image> imgAD;

private:
    int m_iBonusID = 0;
    bool m_bAD = false;
    const BonusConfig::BonusData* m_bonusData = nullptr;

public:
    bool HasAD() const { return m_bAD; }
    int iBonusID() const { return m_iBonusID; }

    // Shows bonus iBonusID, marked for a rewarded video when bAD (the offer decides).
    void Initialize(int iBonusID, bool bAD);
    void OnClick();
    // Grants the bonus and closes the panel (directly, or as the rewarded-video callback).
    void OnClickProc();
};
