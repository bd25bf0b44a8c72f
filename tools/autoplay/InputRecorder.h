#pragma once
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/services/OutputFile.h"
#include "tools/autoplay/RecordWriter.h"
#include "tools/autoplay/RunRecord.h"

// Records a run into a file as it is played: made before the first scene, it takes the seed,
// the date (and holds it for the rest of the run, so midnight cannot change the daily
// rules), the data files' checksum and the profile; then, once input is in each frame, the
// frame's time, the screen size, the window's focus and the pointer events the frame applied,
// whoever queued them. Every second of frames it adds the scene's digest and flushes the
// file, so a run that crashes or is killed leaves a record of all but its last second. A
// record file is written as "<file>.part" and renamed in when the run ends; a device, a FIFO
// or standard output takes the lines as they come.
class InputRecorder : public EngineSystem {
public:
    static constexpr long kDigestEvery = 60;  // frames

    InputRecorder(uint64_t seed, const std::string& sFile);

    void OnDispatchInput() override;

    // Whether the file could be made; the run should not start without it.
    bool opened() const { return m_writer != nullptr; }
    // Closes the record with its end line; false (with an error line) when any write failed.
    bool Finish();

private:
    void Check(bool bWritten);
    // Moves what the writer put in the buffer to the file.
    bool Drain();

    std::string m_sFile;
    OutputFile m_file;
    std::ostringstream m_buffer;
    std::unique_ptr<RecordWriter> m_writer;
    bool m_bFailed = false;
};
