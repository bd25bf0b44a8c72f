/*
 * Turns frames into the record's text, writing a dt, screen or focus line only when that value
 * changes and holding back idle frames in m_iIdle until something has to follow them. Any other
 * line after the head needs a FlushIdle before it, or the held frames would land behind it and
 * replay under the wrong settings or digest. Close adds the frame total that RunRecord::Load
 * checks; Write drives the same methods over a whole record.
 */
#include "tools/autoplay/RecordWriter.h"

#include <cstdio>

namespace {
std::string Hex(float f) {
    char buf[48];
    // Hexadecimal floats keep every bit, so the reader's strtof gets back the same value: 0.25 is
    // written as 0x1p-2.
    std::snprintf(buf, sizeof buf, "%a", double(f));
    return buf;
}

std::string Hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

char EventLetter(Input::PointerEventType type) {
    switch (type) {
        case Input::PointerEventType::Press:
            return 'P';
        case Input::PointerEventType::Move:
            return 'M';
        case Input::PointerEventType::Release:
            return 'R';
    }
    return '?';
}
}  // namespace

RecordWriter::RecordWriter(std::ostream& out, const RunRecord& head) : m_out(out) {
    const RunRecord::Profile& profile = head.profile;
    m_out << "crownkeep-record 1\n"
          << "seed " << head.seed << '\n';
    // A record cut inside its head may lack a date or data line; it is written back as read.
    if (!head.date.empty())
        m_out << "date " << head.date << '\n';
    if (!head.dataChecksum.empty())
        m_out << "data " << head.dataChecksum << '\n';
    m_out << "profile RoundCount " << profile.roundCount << '\n'
          << "profile TodayDate " << profile.todayDate << '\n'
          << "profile Language " << profile.language << '\n'
          << "profile PrivacyAgreed " << (profile.bPrivacyAgreed ? 1 : 0) << '\n'
          << "profile BestRecord " << profile.bestRecord << '\n';
    for (size_t id = 0; id < profile.bonusLevels.size(); ++id)
        m_out << "profile BonusLevel" << id << ' ' << profile.bonusLevels[id] << '\n';
    // Absent means off, so a record of the default settings reads as before.
    if (profile.bReducedMotion)
        m_out << "profile ReducedMotion 1\n";
    if (profile.bLeftHanded)
        m_out << "profile LeftHanded 1\n";
    if (profile.bLargerText)
        m_out << "profile LargerText 1\n";
    if (profile.coins != 0)
        m_out << "profile Coins " << profile.coins << '\n';
}

void RecordWriter::FlushIdle() {
    if (m_iIdle > 0)
        m_out << "frames " << m_iIdle << '\n';
    m_iIdle = 0;
}

void RecordWriter::AddFrame(const RunRecord::Frame& f) {
    // The frames held so far ran under the old values: with 10 idle frames waiting and a new frame
    // time, "frames 10" must go out before "dt". The starting values of -1 make the first frame
    // write its time and screen.
    if (f.seconds != m_fSeconds || f.screenWidth != m_iWidth || f.screenHeight != m_iHeight ||
        f.bFocused != m_bFocused)
        FlushIdle();
    if (f.seconds != m_fSeconds) {
        m_fSeconds = f.seconds;
        m_out << "dt " << Hex(m_fSeconds) << '\n';
    }
    if (f.screenWidth != m_iWidth || f.screenHeight != m_iHeight) {
        m_iWidth = f.screenWidth;
        m_iHeight = f.screenHeight;
        m_out << "screen " << m_iWidth << ' ' << m_iHeight << '\n';
    }
    if (f.bFocused != m_bFocused) {
        m_bFocused = f.bFocused;
        m_out << "focus " << (m_bFocused ? 1 : 0) << '\n';
    }
    // A frame with events must come with a repeat of 1: it gets one line, which Load counts as one
    // frame, while the total here grows by repeat.
    m_iFrames += f.repeat;
    if (f.events.empty() && !f.bBack) {
        m_iIdle += f.repeat;
        return;
    }
    FlushIdle();
    m_out << (f.bBack ? "back" : "frame");
    for (const Input::PointerEvent& e : f.events)
        m_out << ' ' << EventLetter(e.type) << ' ' << Hex(e.position.x) << ' ' << Hex(e.position.y);
    m_out << '\n';
}

void RecordWriter::AddDigest(uint64_t value) {
    FlushIdle();
    m_out << "digest " << Hex(value) << '\n';
}

bool RecordWriter::Flush() {
    FlushIdle();
    m_out.flush();
    return bool(m_out);
}

bool RecordWriter::Close() {
    FlushIdle();
    m_out << "end " << m_iFrames << '\n';
    m_out.flush();
    return bool(m_out);
}

void RecordWriter::Write(std::ostream& out, const RunRecord& record) {
    RecordWriter writer(out, record);
    // Digests have to be in frame order, since they are walked once alongside the frames.
    auto digest = record.digests.begin();
    for (const RunRecord::Frame& frame : record.frames) {
        // A digest inside a run of idle frames splits the run there.
        RunRecord::Frame part = frame;
        for (long left = frame.repeat; left > 0;) {
            for (; digest != record.digests.end() && digest->frame <= writer.frameCount(); ++digest)
                writer.AddDigest(digest->value);
            // Digests due by now are already out, so the next lies ahead and until is at least 1.
            // An idle run of 10 with a digest at frame 4 goes out as 4 frames, the digest, then 6.
            const long until = digest == record.digests.end()
                                   ? left
                                   : std::min(left, digest->frame - writer.frameCount());
            part.repeat = until;
            writer.AddFrame(part);
            left -= until;
        }
    }
    for (; digest != record.digests.end(); ++digest)
        writer.AddDigest(digest->value);
    writer.Close();
}
