#pragma once
#include <cstddef>

#include "platform/core/EngineSystem.h"
#include "tools/autoplay/RunRecord.h"

// Plays a record back: made before the first scene, it puts the recorded profile into the
// (fresh) store and fixes the recorded date; the run loop takes each frame's time from it,
// and before each frame's input it replaces whatever the window queued with the frame's
// recorded pointer events, and the game's focus is the recorded one. On a screen of another size
// the positions are scaled, which can make the run drift; at the recorded size it repeats exactly.
class InputReplayer : public EngineSystem {
public:
    explicit InputReplayer(RunRecord record);

    // The time of the next frame to run; false once every recorded frame has run.
    bool NextFrame(float& fSeconds);
    void OnPollInput() override;

    const RunRecord& record() const { return m_record; }

private:
    RunRecord m_record;
    size_t m_iNext = 0;
    bool m_bWarnedSize = false;
};
