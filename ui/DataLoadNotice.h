#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Text;

// The title screen's notice that a data file failed to load: hidden when everything loaded,
// otherwise it names the problem so the player knows why the game may misbehave.
class DataLoadNotice : public Behaviour {
    CK_BEHAVIOUR(DataLoadNotice, Behaviour)

public:
    Ref<Text> m_txtDetail;

protected:
    void Start() override;
};
