#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;
class Text;

// The player's progress beside the match clock: the level ("Lv 3") and the wave
// ("Wave 3/14"), in the player's language, rewritten only when either changes. Once the
// match is over it makes room for the end title.
class HudProgress : public Behaviour {
    CK_BEHAVIOUR(HudProgress, Behaviour)

public:
    Ref<Node> box;  // the panel holding both
    Ref<Text> levelText;
    Ref<Text> waveText;

    // Writes both again on the next frame (another language was chosen).
    void Invalidate() { m_iShownLevel = m_iShownWave = m_iShownWaveCount = -1; }

protected:
    void Update() override;

private:
    int m_iShownLevel = -1;
    int m_iShownWave = -1;
    int m_iShownWaveCount = -1;
};
