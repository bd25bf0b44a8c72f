#pragma once
#include <cstdint>
#include <ostream>

#include "tools/autoplay/RunRecord.h"

// Writes a record as its run goes, in RunRecord's text: the head at once, then frame after
// frame, alike frames without events folded into one "frames N" line.
class RecordWriter {
public:
    // Writes the head (seed, date, data checksum and profile) of `head` to `out`.
    RecordWriter(std::ostream& out, const RunRecord& head);

    void AddFrame(const RunRecord::Frame& frame);
    // The scene's digest before the next frame.
    void AddDigest(uint64_t value);
    // Puts the frames so far in the stream and flushes it: a run that dies after this
    // leaves a record that replays up to here. False once any write has failed.
    bool Flush();
    // The end line; false when any write failed.
    bool Close();
    // The whole record: its head, frames and digests.
    static void Write(std::ostream& out, const RunRecord& record);

    long frameCount() const { return m_iFrames; }

private:
    void FlushIdle();

    std::ostream& m_out;
    float m_fSeconds = -1;
    int m_iWidth = -1, m_iHeight = -1;
    bool m_bFocused = true;
    long m_iIdle = 0;
    long m_iFrames = 0;
};
