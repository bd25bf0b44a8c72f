/*
 * Reads a record's text back into memory and moves the profile between the record and the store.
 * Load goes line by line: time, screen and focus lines change a working frame, and "frame" or
 * "frames" lines add copies of it, with alike idle ones merged into one entry and a repeat count.
 * The first line it cannot accept ends the load, with its number in sError. A record without its
 * end line still loads, marked bCutShort.
 */
#include "tools/autoplay/RunRecord.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "data/ProfileConfig.h"

namespace {
constexpr const char* kMagic = "crownkeep-record";
constexpr int kVersion = 1;

// A line longer than any the writer makes (a frame of the most events) is refused unread.
constexpr std::streamsize kMaxLine = 8192;

// A finite float with no text after it, no larger than fMax in size.
bool ReadFloat(std::istream& in, float& out, float fMax) {
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    // strtof takes the hexadecimal form the writer uses as well as plain decimals. It also takes
    // inf and nan, which isfinite then refuses, and it stops at stray text, which leaves end short
    // of the terminator.
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && end != word.c_str() && std::isfinite(out) &&
           std::fabs(out) <= fMax;
}

// A whole number in [lo, hi] filling the word.
bool ReadLong(const std::string& sWord, long lo, long hi, long& out) {
    long v = 0;
    const char* end = sWord.data() + sWord.size();
    const auto [ptr, ec] = std::from_chars(sWord.data(), end, v);
    // The whole word must be used up, since from_chars would accept the 12 of "12x". A refusal
    // leaves out as it was, so a caller can start it at an impossible value.
    if (sWord.empty() || ec != std::errc() || ptr != end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ReadLong(std::istream& in, long lo, long hi, long& out) {
    std::string word;
    return bool(in >> word) && ReadLong(word, lo, hi, out);
}

std::string Range(long lo, long hi) {
    return std::to_string(lo) + " to " + std::to_string(hi);
}

// These are the letters EventLetter writes in RecordWriter.cpp; the two must change together.
bool EventType(const std::string& sLetter, Input::PointerEventType& out) {
    if (sLetter == "P")
        out = Input::PointerEventType::Press;
    else if (sLetter == "M")
        out = Input::PointerEventType::Move;
    else if (sLetter == "R")
        out = Input::PointerEventType::Release;
    else
        return false;
    return true;
}
}  // namespace

RunRecord::Profile RunRecord::Profile::Capture() {
    const ProfileConfig store;
    Profile p;
    p.roundCount = store.RoundCount();
    p.todayDate = store.TodayDateString();
    p.language = store.Language();
    p.bPrivacyAgreed = store.PrivacyAgreed();
    p.bestRecord = store.BestRecord();
    for (size_t id = 0; id < p.bonusLevels.size(); ++id)
        p.bonusLevels[id] = store.GetBonusLevel(static_cast<int>(id));  // 0 to 3 however stored
    return p;
}

// Bonus levels are only raised, step by step, until the store reaches the recorded one. A store
// already above it stays there, which is why the store should be fresh.
void RunRecord::Profile::Apply() const {
    ProfileConfig store;
    store.SetRoundCount(roundCount);
    store.SetTodayDateString(todayDate);
    store.SetLanguage(language);
    store.SetPrivacyAgreed(bPrivacyAgreed);
    store.SetBestRecord(bestRecord);
    // Bounded by the levels there are, whatever the record holds.
    for (size_t id = 0; id < bonusLevels.size(); ++id)
        for (int i = 0; i < kMaxBonusLevel && store.GetBonusLevel(int(id)) < bonusLevels[id]; ++i)
            store.AddBonusLevel(static_cast<int>(id));
}

// Idle runs count by their length: entries with repeat 100, 1 and 40 give 141.
long RunRecord::FrameCount() const {
    long count = 0;
    for (const Frame& f : frames)
        count += f.repeat;
    return count;
}

bool RunRecord::Load(const std::string& sFile, std::string& sError) {
    std::ifstream in(sFile, std::ios::binary);
    if (!in) {
        sError = "cannot open the file";
        return false;
    }
    return Load(in, sError);
}

// Works on this object directly: it is emptied first, and after a failure it holds whatever was
// read before the bad line.
bool RunRecord::Load(std::istream& in, std::string& sError) {
    *this = RunRecord{};
    int lineNo = 0;
    auto fail = [&](const std::string& sWhy) {
        sError = "line " + std::to_string(lineNo) + ": " + sWhy;
        return false;
    };
    Frame current;
    long total = 0, eventFrames = 0;
    auto addFrames = [&](long count) {
        // Subtracting from the limit, and not adding to total, keeps the test from overflowing. A
        // width of 0 means no screen line has come yet; the replayer divides by it when it scales
        // positions.
        if (count > kMaxFrames - total || current.screenWidth == 0)
            return false;
        total += count;
        // A digest line splits an idle run in the text, and this joins it again: "frames 60", a
        // digest and "frames 40" become one entry with repeat 100, while the digest keeps its own
        // frame number.
        if (current.events.empty() && !frames.empty() && frames.back().events.empty() &&
            frames.back().seconds == current.seconds &&
            frames.back().screenWidth == current.screenWidth &&
            frames.back().screenHeight == current.screenHeight &&
            frames.back().bFocused == current.bFocused) {
            frames.back().repeat += count;
        } else {
            current.repeat = count;
            frames.push_back(current);
        }
        return true;
    };
    auto sTooMany = [&] {
        return current.screenWidth == 0 ? "a frame before the screen line"
                                        : "more than " + std::to_string(kMaxFrames) + " frames";
    };
    bool bEnded = false, bHasSeed = false;
    std::string line(size_t(kMaxLine), '\0');
    while (true) {
        // Stores at most 8191 characters and a terminator. A longer line sets fail without eof,
        // while a last line without a newline sets eof alone; the tests below tell them apart by
        // this.
        in.getline(line.data(), kMaxLine);
        // After a final newline one more call finds nothing, which is the usual way out of the
        // loop.
        if (in.gcount() == 0 && in.eof())
            break;
        ++lineNo;
        if (in.fail() && !in.eof())
            return fail("a line longer than " + std::to_string(kMaxLine - 1) + " characters");
        const bool bUnterminated = in.eof();
        if (bEnded)
            return fail("text after the end line");
        // The buffer may still hold the tail of an earlier, longer line; c_str() ends at the
        // terminator getline wrote, so none of it is read.
        std::istringstream words{std::string(line.c_str())};
        std::string key;
        words >> key;
        // The last line of a file cut short may be cut too: only an end line is read there.
        if (bUnterminated && lineNo > 1 && key != "end")
            break;
        if (lineNo == 1) {
            int version = 0;
            if (key != kMagic || !(words >> version) || version != kVersion)
                return fail("not a crownkeep record of version " + std::to_string(kVersion));
        } else if (key == "seed") {
            bHasSeed = bool(words >> seed);
            if (!bHasSeed)
                return fail("the seed is not a number");
        } else if (key == "date") {
            words >> date;
        } else if (key == "data") {
            words >> dataChecksum;
        } else if (key == "profile") {
            std::string name;
            words >> name;
            std::string value;
            // Takes the rest of the line, so a text value may hold spaces, and an absent one stays
            // empty.
            std::getline(words >> std::ws, value);
            long number = 0;
            const bool bNumber = ReadLong(value, INT_MIN, INT_MAX, number);
            // The one text value, so it is matched before anything that is not a number is
            // refused.
            if (name == "TodayDate") {
                profile.todayDate = value;
            } else if (!bNumber) {
                return fail("profile value of " + name + " is not a whole number of 32 bits");
            } else if (name == "RoundCount") {
                profile.roundCount = int(number);
            } else if (name == "Language") {
                profile.language = int(number);
            } else if (name == "PrivacyAgreed") {
                profile.bPrivacyAgreed = number == 1;
            } else if (name == "BestRecord") {
                profile.bestRecord = int(number);
            } else if (name.rfind("BonusLevel", 0) == 0) {
                long id = -1;
                // 10 is the length of "BonusLevel": "BonusLevel3" gives 3, and the bare word gives
                // an empty string, which ReadLong refuses.
                if (!ReadLong(name.substr(10), 0, long(profile.bonusLevels.size()) - 1, id))
                    return fail("unknown bonus " + name);
                if (number < 0 || number > kMaxBonusLevel)
                    return fail(name + " is " + value + ", not " + Range(0, kMaxBonusLevel));
                profile.bonusLevels[size_t(id)] = int(number);
            } else {
                return fail("unknown profile key " + name);
            }
        } else if (key == "dt") {
            // The value holds for the frames that follow until another dt line, as the screen size
            // and focus do until theirs.
            if (!ReadFloat(words, current.seconds, kMaxFrameSeconds) || current.seconds < 0)
                return fail("bad frame time (0 to " + std::to_string(int(kMaxFrameSeconds)) +
                            " seconds)");
        } else if (key == "screen") {
            long w = 0, h = 0;
            if (!ReadLong(words, 1, kMaxScreenSide, w) || !ReadLong(words, 1, kMaxScreenSide, h))
                return fail("bad screen size (sides of " + Range(1, kMaxScreenSide) + ")");
            current.screenWidth = int(w);
            current.screenHeight = int(h);
        } else if (key == "focus") {
            long focused = -1;
            if (!ReadLong(words, 0, 1, focused))
                return fail("bad focus (0 or 1)");
            current.bFocused = focused == 1;
        } else if (key == "frames") {
            long count = 0;
            if (!ReadLong(words, 1, kMaxFrames, count))
                return fail("bad frame count (" + Range(1, kMaxFrames) + ")");
            current.events.clear();
            if (!addFrames(count))
                return fail(sTooMany());
        } else if (key == "frame") {
            current.events.clear();
            std::string letter;
            // Events come in threes, a letter, x and y; a set cut short fails at the number it
            // lacks.
            while (words >> letter) {
                Input::PointerEvent e{};
                if (!EventType(letter, e.type) || !ReadFloat(words, e.position.x, kMaxPosition) ||
                    !ReadFloat(words, e.position.y, kMaxPosition))
                    return fail("bad pointer event");
                if (current.events.size() == kMaxEventsPerFrame)
                    return fail("more than " + std::to_string(kMaxEventsPerFrame) +
                                " events in a frame");
                current.events.push_back(e);
            }
            if (current.events.empty())
                return fail("a frame line without events");
            // Frames with events are not merged, so each takes an entry of its own, and their
            // number is limited apart from the total.
            if (++eventFrames > kMaxEventFrames)
                return fail("more than " + std::to_string(kMaxEventFrames) +
                            " frames with pointer events");
            if (!addFrames(1))
                return fail(sTooMany());
            current.events.clear();
        } else if (key == "digest") {
            std::string hex;
            uint64_t value = 0;
            words >> hex;
            const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
            if (hex.empty() || ec != std::errc() || ptr != hex.data() + hex.size())
                return fail("bad digest");
            // total is the number of frames before this line, and so the index of the next one:
            // after "frames 60" the digest belongs to frame 60, counted from 0 as the replayer
            // does.
            digests.push_back({total, value});
        } else if (key == "end") {
            long count = -1;
            // count stays -1 when the number is absent or refused, and the message then says "no".
            // Otherwise it must equal the frames added up from the lines above.
            if (!ReadLong(words, 0, kMaxFrames, count) || count != total)
                return fail("the end line counts " +
                            (count < 0 ? std::string("no") : std::to_string(count)) +
                            " frames, the file " + std::to_string(total));
            // From here any further line, even a blank one, fails the load.
            bEnded = true;
        } else if (!key.empty()) {
            return fail("unknown line \"" + key + "\"");
        }
        if (bUnterminated)
            break;
    }
    if (lineNo == 0)
        return fail("empty file");
    if (!bHasSeed)
        return fail("no seed");
    // Not a failure: the frames read so far can still be replayed.
    bCutShort = !bEnded;
    return true;
}
