// Fuzzes the replay record reader with arbitrary text. A record it accepts must stay in the
// bounds the reader promises and must read back the same after it is written again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "tools/autoplay/RecordWriter.h"
#include "tools/autoplay/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    RunRecord record;
    std::string error;
    if (!record.Load(in, error)) {
        Require(!error.empty());
        return 0;
    }
    const long frames = record.FrameCount();
    Require(frames >= 0 && frames <= RunRecord::kMaxFrames);
    for (const RunRecord::Frame& f : record.frames) {
        Require(f.seconds >= 0 && f.seconds <= RunRecord::kMaxFrameSeconds);
        Require(f.events.size() <= RunRecord::kMaxEventsPerFrame);
        Require(f.repeat >= 1 && (f.events.empty() || f.repeat == 1));
    }
    for (int level : record.profile.bonusLevels)
        Require(level >= 0 && level <= RunRecord::kMaxBonusLevel);

    std::ostringstream out;
    RecordWriter::Write(out, record);
    std::istringstream back(out.str());
    RunRecord again;
    Require(again.Load(back, error));
    Require(!again.bCutShort && again.FrameCount() == frames && again.seed == record.seed);
    Require(again.digests.size() == record.digests.size());
    for (size_t i = 0; i < record.digests.size(); ++i)
        Require(again.digests[i].frame == record.digests[i].frame &&
                again.digests[i].value == record.digests[i].value);
    return 0;
}
