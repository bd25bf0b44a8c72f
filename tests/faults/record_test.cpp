// Hostile replay records: every value that would take the machine's memory or time, or that
// the game cannot hold, is refused with the line and the reason; nothing is read unbounded.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "tools/autoplay/RecordWriter.h"
#include "tools/autoplay/RunRecord.h"

namespace {
const std::string kGood =
    "crownkeep-record 1\nseed 3\ndate 20240101\ndata 00000000000000aa\n"
    "profile BonusLevel2 3\ndt 0x1.111112p-6\nscreen 640 1136\ndigest 00000000000000ff\n"
    "frames 10\nframe P 0x1.4p+8 0x1p+9 R 0x1.4p+8 0x1p+9\ndigest 0123456789abcdef\n"
    "focus 0\nframes 5\nend 16\n";

// sWhat is a regular expression, not plain text: a literal plus must be escaped, as in "R
// 0x1.4p\\+8", and each match is replaced. A pattern that matches nothing returns the text
// unchanged, so a case with a mistyped pattern would load as a good record and fail its
// EXPECT_FALSE.
std::string Replace(const std::string& sText, const std::string& sWhat, const std::string& sBy) {
    return std::regex_replace(sText, std::regex(sWhat), sBy);
}

TEST(RecordReaderTest, RefusesWhatWouldExhaustOrBreakTheGame) {
    // Each case breaks one thing in kGood. The first 40 characters of kGood are exactly its first
    // three lines, so the 20000 x's form a line of their own. In the case of counts adding past a
    // day, each 5184000 is allowed alone and only the sum goes over.
    const struct {
        const char* what;
        std::string text;
        // Matched as a part of the error, so a case may pin the line number and limits or just the
        // key words.
        const char* reason;
    } cases[] = {
        {"huge frame count", Replace(kGood, "frames 10\n", "frames 999999999999999\n"),
         "line 9: bad frame count (1 to 5184000)"},
        {"frame counts adding past a day",
         Replace(kGood, "frames 10\n", "frames 5184000\nframes 5184000\n"), "more than 5184000"},
        {"negative frame count", Replace(kGood, "frames 10\n", "frames -3\n"), "bad frame count"},
        {"bonus level above the highest", Replace(kGood, "BonusLevel2 3", "BonusLevel2 4"),
         "BonusLevel2 is 4, not 0 to 3"},
        {"bonus level negative", Replace(kGood, "BonusLevel2 3", "BonusLevel2 -1"), "not 0 to 3"},
        {"bonus id past the last", Replace(kGood, "BonusLevel2 3", "BonusLevel11 1"),
         "unknown bonus BonusLevel11"},
        {"setting neither on nor off", Replace(kGood, "BonusLevel2 3", "LeftHanded 2"),
         "LeftHanded is 2, not 0 or 1"},
        {"coins below none", Replace(kGood, "BonusLevel2 3", "Coins -1"),
         "Coins is -1, not 0 to 2147483647"},
        {"round count past 32 bits", Replace(kGood, "BonusLevel2 3", "RoundCount 2147483648"),
         "RoundCount is not a whole number of 32 bits"},
        {"infinite frame time", Replace(kGood, "dt 0x1.111112p-6", "dt inf"), "bad frame time"},
        {"not-a-number frame time", Replace(kGood, "dt 0x1.111112p-6", "dt nan"), "bad frame time"},
        {"frame time of an hour", Replace(kGood, "dt 0x1.111112p-6", "dt 3600"),
         "bad frame time (0 to 10 seconds)"},
        {"frames before the screen line", Replace(kGood, "screen 640 1136\n", ""),
         "a frame before the screen line"},
        {"empty screen", Replace(kGood, "screen 640 1136", "screen 0 1136"), "bad screen size"},
        {"giant screen", Replace(kGood, "screen 640 1136", "screen 640 99999999"),
         "bad screen size"},
        {"infinite position", Replace(kGood, "R 0x1.4p\\+8", "R inf"), "bad pointer event"},
        {"line without end",
         kGood.substr(0, 40) + std::string(20000, 'x') + "\n" + kGood.substr(40),
         "a line longer than 8191 characters"},
        {"bad digest", Replace(kGood, "digest 00000000000000ff", "digest zz"), "bad digest"},
        {"end count wrong", Replace(kGood, "end 16", "end 17"), "the end line counts 17"},
        {"text after the end", kGood + "frames 1\n", "text after the end line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        RunRecord record;
        std::string error;
        EXPECT_FALSE(record.Load(in, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string many = "frame";
    // 65 moves are one more than a frame may hold.
    for (int i = 0; i < 65; ++i)
        many += " M 0x1p+0 0x1p+0";
    // The pattern stops at the newline, so only the single pointer frame is swapped; "frames 10"
    // does not match because an "s" follows "frame".
    std::istringstream in(Replace(kGood, "frame P[^\n]*", many));
    RunRecord record;
    std::string error;
    EXPECT_FALSE(record.Load(in, error));
    EXPECT_NE(error.find("more than 64 events in a frame"), std::string::npos) << error;

    std::string taps;
    // The <= makes one frame more than the limit, each with a single press, so the limit on events
    // in one frame is not what refuses it.
    for (long i = 0; i <= RunRecord::kMaxEventFrames; ++i)
        taps += "frame P 0x1p+0 0x1p+0\n";
    std::string tapped = kGood;
    // 10 is the length of "frames 10\n" with its newline. This is the plain string replace, with
    // no pattern involved.
    tapped.replace(tapped.find("frames 10\n"), 10, taps);
    std::istringstream tapping(tapped);
    EXPECT_FALSE(record.Load(tapping, error));
    EXPECT_NE(error.find("more than 1000000 frames with pointer events"), std::string::npos)
        << error;
}

// The text ends in "focus 0", a newline and "fra". Without an end line the load still succeeds but
// sets bCutShort, and the frames counted are those of the whole lines: 10 + 1 = 11.
TEST(RecordReaderTest, ACutRecordKeepsItsWholeLines) {
    // Killed mid-write: the half line at the end ("frames 5" cut to "fra") is not read.
    std::istringstream in(kGood.substr(0, kGood.find("frames 5") + 3));
    RunRecord record;
    std::string error;
    ASSERT_TRUE(record.Load(in, error)) << error;
    EXPECT_TRUE(record.bCutShort);
    EXPECT_EQ(record.FrameCount(), 11);
}

TEST(RecordWriterTest, WritesBackWhatItRead) {
    std::istringstream in(kGood);
    RunRecord record;
    std::string error;
    ASSERT_TRUE(record.Load(in, error)) << error;
    EXPECT_FALSE(record.bCutShort);
    EXPECT_EQ(record.FrameCount(), 16);
    EXPECT_EQ(record.dataChecksum, "00000000000000aa");
    ASSERT_EQ(record.digests.size(), 2u);
    // A digest's frame is the number of frames before it: 10 idle and 1 with the pointer make 11.
    EXPECT_EQ(record.digests[1].frame, 11);
    EXPECT_EQ(record.digests[1].value, 0x0123456789abcdefull);

    // A digest in the middle of a run of idle frames splits the run where it stands.
    record.digests.push_back({13, 7});
    // The settings that move what a tap meets are written only when on.
    EXPECT_FALSE(record.profile.bLeftHanded);
    record.profile.bLeftHanded = true;
    record.profile.bLargerText = true;
    // Coins likewise only when there are some.
    EXPECT_EQ(record.profile.coins, 0);
    record.profile.coins = 1234;
    std::ostringstream out;
    RecordWriter::Write(out, record);
    // The digest added at frame 13 falls 2 frames into the idle run of 5 that starts after frame
    // 11, so the run is written as 2 and 3 and the end count stays 16.
    EXPECT_NE(out.str().find("frames 2\ndigest 0000000000000007\nframes 3\nend 16\n"),
              std::string::npos)
        << out.str();
    RunRecord again;
    std::istringstream back(out.str());
    ASSERT_TRUE(again.Load(back, error)) << error;
    EXPECT_EQ(again.FrameCount(), 16);
    ASSERT_EQ(again.digests.size(), 3u);
    EXPECT_EQ(again.digests[2].frame, 13);
    // The array is indexed by the number in the key: "profile BonusLevel2 3" lands in
    // bonusLevels[2].
    EXPECT_EQ(again.profile.bonusLevels[2], 3);
    EXPECT_TRUE(again.profile.bLeftHanded);
    EXPECT_TRUE(again.profile.bLargerText);
    EXPECT_FALSE(again.profile.bReducedMotion);
    EXPECT_EQ(out.str().find("ReducedMotion"), std::string::npos);
    EXPECT_EQ(again.profile.coins, 1234);
}

// The back key is a frame of its own, with or without pointer events, never merged into a
// run of idle frames, and written back as it was read.
TEST(RecordWriterTest, KeepsTheBackKeyOnItsFrame) {
    // The idle run of 5 becomes 2 + 1 + 2, so the end line's 16 still holds.
    const std::string rec = Replace(kGood, "frames 5\nend 16", "frames 2\nback\nframes 2\nend 16");
    // The pointer frame becomes a back frame that keeps its press and release, giving this text
    // two back frames, one with events and one without.
    const std::string withTap = Replace(rec, "\nframe P", "\nback P");
    for (const std::string& text : {rec, withTap}) {
        std::istringstream in(text);
        RunRecord record;
        std::string error;
        ASSERT_TRUE(record.Load(in, error)) << error;
        EXPECT_EQ(record.FrameCount(), 16);
        int backs = 0;
        // Weighted by repeat, so a back key merged into an idle run would count once for each
        // frame of that run and break the expected total.
        for (const RunRecord::Frame& f : record.frames)
            backs += f.bBack ? int(f.repeat) : 0;
        EXPECT_EQ(backs, text == rec ? 1 : 2);
        std::ostringstream out;
        RecordWriter::Write(out, record);
        // Compared as exact text from the first frame line to the end, so joining the two idle
        // runs around the back key, or moving the digest or focus line, would fail. The header
        // lines before it are not compared.
        const std::string frames = text.substr(text.find("frames 10"));
        EXPECT_EQ(out.str().substr(out.str().find("frames 10")), frames);
    }
}
}  // namespace
