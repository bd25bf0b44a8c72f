#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;
class Text;

// The player's progress: the level ("Lv 3") on the experience bar and the wave ("Wave 3/14")
// beside the match clock, in the player's language, rewritten only when either changes. Once
// the match is over the wave's box makes room for the end title.
class HudProgress : public Behaviour {
    CK_BEHAVIOUR(HudProgress, Behaviour)

public:
    Ref<Node> box;  // the wave's panel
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
