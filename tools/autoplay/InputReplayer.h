#pragma once
#include <cstddef>

#include "platform/core/EngineSystem.h"
#include "tools/autoplay/RunRecord.h"

// Plays a record back: made before the first scene, it puts the recorded profile into the
// (fresh) store and fixes the recorded date; the run loop takes each frame's time from it,
// and before each frame's input it replaces whatever the window queued with the frame's
// recorded pointer events, and the game's focus is the recorded one. On a screen of another
// size the positions are scaled, which can make the run drift; at the recorded size it repeats
// exactly. Where the record holds a digest of the scene, the replay's own must match: the first
// that does not stops the replay with an error line.
class InputReplayer : public EngineSystem {
public:
    explicit InputReplayer(RunRecord record);

    // The time of the next frame to run; false once every recorded frame has run, or the
    // replay has diverged.
    bool NextFrame(float& fSeconds);
    void OnPollInput() override;
    void OnDispatchInput() override;

    const RunRecord& record() const { return m_record; }
    bool diverged() const { return m_bDiverged; }

private:
    RunRecord m_record;
    const RunRecord::Frame* m_current = nullptr;
    size_t m_iRun = 0;     // the run of frames the next frame is in
    long m_iInRun = 0;     // and its place in that run
    long m_iPlayed = 0;    // frames begun
    size_t m_iDigest = 0;  // the next digest to compare
    bool m_bWarnedSize = false;
    bool m_bDiverged = false;
};
