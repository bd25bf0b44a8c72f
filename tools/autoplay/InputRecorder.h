#pragma once
#include <string>

#include "platform/core/EngineSystem.h"
#include "tools/autoplay/RunRecord.h"

// Records a run as it is played: made before the first scene, it takes the seed, the date
// (and holds it for the rest of the run, so midnight cannot change the daily rules) and the
// profile; then, once input is in each frame, the frame's time, the screen size, the
// window's focus and the pointer events the frame applied, whoever queued them.
class InputRecorder : public EngineSystem {
public:
    explicit InputRecorder(uint64_t seed);

    void OnDispatchInput() override;

    const RunRecord& record() const { return m_record; }
    // Writes the record; false (with an error line) when the file cannot be written.
    bool Save(const std::string& sFile) const;

private:
    RunRecord m_record;
};
