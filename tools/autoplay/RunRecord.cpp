/*
 * Reads a recorded run back from text and moves the profile part of it between a record and the
 * store. Load by name picks the source: a regular file is parsed straight from disk, anything else
 * but a folder is first drained into memory by ReadStream, and both end in the line parser. The
 * parser keeps a current frame whose time, screen and focus carry over from line to line, so the
 * order of lines matters. A bad line stops the load with its number, while a missing end line only
 * sets bCutShort.
 */
#include "tools/autoplay/RunRecord.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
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
    // strtof reads the hexadecimal form the writer uses, such as 0x1p-2 for 0.25. It also takes
    // "inf" and "nan" and turns too large a number into infinity, which is why finiteness is
    // tested as well.
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && end != word.c_str() && std::isfinite(out) &&
           std::fabs(out) <= fMax;
}

// A whole number in [lo, hi] filling the word.
bool ReadLong(const std::string& sWord, long lo, long hi, long& out) {
    long v = 0;
    const char* end = sWord.data() + sWord.size();
    // from_chars takes no leading space or plus sign and reports overflow, and a ptr short of end
    // means trailing text, so "12x" fails. On failure out keeps its old value, which the end
    // line's -1 relies on.
    const auto [ptr, ec] = std::from_chars(sWord.data(), end, v);
    if (sWord.empty() || ec != std::errc() || ptr != end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ReadLong(std::istream& in, long lo, long hi, long& out) {
    std::string word;
    return bool(in >> word) && ReadLong(word, lo, hi, out);
}

// A FIFO, a pipe or a device is read whole before the replay starts, within a time and a
// size: a writer that never comes or never stops is refused, not waited for.
bool ReadStream(const std::string& sFile, bool bFifo, std::string& text, std::string& sError) {
    // O_NONBLOCK lets the open of a FIFO return before any writer has come, and later keeps read
    // from blocking past the deadline.
    const int fd = ::open(sFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        sError = "cannot open the file";
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(RunRecord::kMaxStreamSeconds);
    bool bWritten = !bFifo;  // a FIFO reads as ended before its writer comes
    char buf[65536];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // One deadline covers the whole read, so a writer that trickles bytes cannot stretch it.
        if (left.count() <= 0) {
            sError = "nothing ended it within " + std::to_string(RunRecord::kMaxStreamSeconds) +
                     " seconds (a FIFO or pipe without a writer?)";
            break;
        }
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes on to the read; if that has nothing, the loop
        // comes back to the deadline test.
        if (::poll(&p, 1, int(left.count())) < 0 && errno != EINTR) {
            sError = "cannot read the file";
            break;
        }
        // A read of 0 ends the text only once bWritten is set: from the start for a pipe or
        // device, after the first bytes for a FIFO.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            bWritten = true;
            text.append(buf, size_t(n));
            if (text.size() > RunRecord::kMaxStreamBytes) {
                sError = "more than " + std::to_string(RunRecord::kMaxStreamBytes >> 20) +
                         " MB from a stream";
                break;
            }
        } else if (n == 0 && bWritten) {
            ::close(fd);
            return true;
        } else if (n == 0) {
            // No writer yet: the poll answers at once, so wait a little before looking again.
            ::usleep(20 * 1000);
        } else if (errno != EAGAIN && errno != EINTR) {
            sError = "cannot read the file";
            break;
        }
    }
    ::close(fd);
    return false;
}

std::string Range(long lo, long hi) {
    return std::to_string(lo) + " to " + std::to_string(hi);
}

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
    p.bReducedMotion = store.ReducedMotion();
    p.bLeftHanded = store.LeftHanded();
    p.bLargerText = store.LargerText();
    p.coins = store.Coins();
    return p;
}

// Each bonus level is reached by repeated adds until the store reads at least the recorded level,
// so a store that already holds a higher one keeps it.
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
    store.SetReducedMotion(bReducedMotion);
    store.SetLeftHanded(bLeftHanded);
    store.SetLargerText(bLargerText);
    store.SetCoins(coins);
}

long RunRecord::FrameCount() const {
    long count = 0;
    for (const Frame& f : frames)
        count += f.repeat;
    return count;
}

bool RunRecord::Load(const std::string& sFile, std::string& sError) {
    // Zeroed so that after a failed stat S_ISDIR reads a mode of 0 and the message is that the
    // file cannot be opened.
    struct stat st {};
    if (::stat(sFile.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        sError = S_ISDIR(st.st_mode) ? "it is a folder" : "cannot open the file";
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(sFile, std::ios::binary);
        if (!in) {
            sError = "cannot open the file";
            return false;
        }
        return Load(in, sError);
    }
    std::string text;
    if (!ReadStream(sFile, S_ISFIFO(st.st_mode), text, sError))
        return false;
    std::istringstream in(text);
    return Load(in, sError);
}

// Starts from an empty record, and a failure leaves in it whatever was read up to the bad line, so
// the contents are of use only after a true return.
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
        // Written as a subtraction so that no sum can overflow. A width of 0 means no screen line
        // has come yet, since that line takes sides from 1 up.
        if (count > kMaxFrames - total || current.screenWidth == 0)
            return false;
        total += count;
        // Neighbouring idle frames with the same settings become one entry, so "frames 5" and
        // "frames 3" give a repeat of 8, even when a digest stood between them; the digest keeps
        // its own frame number.
        if (current.events.empty() && !current.bBack && !frames.empty() &&
            frames.back().events.empty() && !frames.back().bBack &&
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
    std::vector<std::string> heads;  // the head lines read ("seed", "profile RoundCount"...)
    auto once = [&](const std::string& sHead) {
        if (std::find(heads.begin(), heads.end(), sHead) != heads.end())
            return false;
        heads.push_back(sHead);
        return true;
    };
    // The buffer keeps its full size throughout; getline ends the text with a null character, and
    // the c_str copy below stops there.
    std::string line(size_t(kMaxLine), '\0');
    while (true) {
        in.getline(line.data(), kMaxLine);
        // An empty line still counts its newline in gcount, so zero with eof means the text ended
        // after the last newline.
        if (in.gcount() == 0 && in.eof())
            break;
        ++lineNo;
        // getline fails without reaching the end when the buffer fills before a newline comes.
        if (in.fail() && !in.eof())
            return fail("a line longer than " + std::to_string(kMaxLine - 1) + " characters");
        // No newline closed this line. "frames 120" cut to "frames 12" would still parse, which is
        // why such a last line is not believed below.
        const bool bUnterminated = in.eof();
        if (bEnded)
            return fail("text after the end line");
        std::istringstream words{std::string(line.c_str())};
        std::string key;
        words >> key;
        // A line holds its fields and nothing more.
        auto ended = [&words] {
            std::string extra;
            return !(words >> extra);
        };
        const bool bHead = key == "seed" || key == "date" || key == "data";
        if (bHead && !once(key))
            return fail("a second " + key + " line");
        // The last line of a file cut short may be cut too: only an end line is read there.
        if (bUnterminated && lineNo > 1 && key != "end")
            break;
        if (lineNo == 1) {
            int version = 0;
            if (key != kMagic || !(words >> version) || version != kVersion || !ended())
                return fail("not a crownkeep record of version " + std::to_string(kVersion));
        } else if (key == "seed") {
            bHasSeed = bool(words >> seed) && ended();
            if (!bHasSeed)
                return fail("the seed is not a number");
        } else if (key == "date") {
            if (!(words >> date) || !ended())
                return fail("a date line holds one date");
        } else if (key == "data") {
            if (!(words >> dataChecksum) || !ended())
                return fail("a data line holds one checksum");
            dataLine = lineNo;
        } else if (key == "profile") {
            std::string name;
            words >> name;
            if (!once("profile " + name))
                return fail("a second profile " + name + " line");
            std::string value;
            // The rest of the line is the value, inner spaces included, and may be empty.
            std::getline(words >> std::ws, value);
            long number = 0;
            const bool bNumber = ReadLong(value, INT_MIN, INT_MAX, number);
            // Tested before bNumber, since the date is kept as text and need not be a number.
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
            } else if (name == "ReducedMotion" || name == "LeftHanded" || name == "LargerText") {
                if (number != 0 && number != 1)
                    return fail(name + " is " + value + ", not 0 or 1");
                (name == "LeftHanded"   ? profile.bLeftHanded
                 : name == "LargerText" ? profile.bLargerText
                                        : profile.bReducedMotion) = number == 1;
            } else if (name == "Coins") {
                if (number < 0)
                    return fail("Coins is " + value + ", not " + Range(0, INT_MAX));
                profile.coins = int(number);
            } else if (name.rfind("BonusLevel", 0) == 0) {
                long id = -1;
                // "BonusLevel" is 10 characters, so BonusLevel2 leaves "2"; a bare BonusLevel
                // leaves an empty word, which ReadLong refuses.
                if (!ReadLong(name.substr(10), 0, long(profile.bonusLevels.size()) - 1, id))
                    return fail("unknown bonus " + name);
                if (number < 0 || number > kMaxBonusLevel)
                    return fail(name + " is " + value + ", not " + Range(0, kMaxBonusLevel));
                profile.bonusLevels[size_t(id)] = int(number);
            } else {
                return fail("unknown profile key " + name);
            }
        } else if (key == "dt") {
            // ReadFloat limits only the size of the number and lets a negative one through, hence
            // the separate test against 0.
            if (!ReadFloat(words, current.seconds, kMaxFrameSeconds) || current.seconds < 0 ||
                !ended())
                return fail("bad frame time (0 to " + std::to_string(int(kMaxFrameSeconds)) +
                            " seconds)");
        } else if (key == "screen") {
            long w = 0, h = 0;
            if (!ReadLong(words, 1, kMaxScreenSide, w) || !ReadLong(words, 1, kMaxScreenSide, h) ||
                !ended())
                return fail("bad screen size (sides of " + Range(1, kMaxScreenSide) + ")");
            current.screenWidth = int(w);
            current.screenHeight = int(h);
        } else if (key == "focus") {
            long focused = -1;
            if (!ReadLong(words, 0, 1, focused) || !ended())
                return fail("bad focus (0 or 1)");
            current.bFocused = focused == 1;
        } else if (key == "frames") {
            long count = 0;
            if (!ReadLong(words, 1, kMaxFrames, count) || !ended())
                return fail("bad frame count (" + Range(1, kMaxFrames) + ")");
            current.events.clear();
            if (!addFrames(count))
                return fail(sTooMany());
        } else if (key == "frame" || key == "back") {
            current.events.clear();
            current.bBack = key == "back";
            std::string letter;
            // An event is three words, so "P 0x1p+3 0x1p+4" is a press at 8, 16; a missing
            // coordinate makes the whole line bad.
            while (words >> letter) {
                Input::PointerEvent e{};
                if (!EventType(letter, e.type) || !ReadFloat(words, e.position.x, kMaxPosition) ||
                    !ReadFloat(words, e.position.y, kMaxPosition))
                    return fail("bad pointer event");
                // A pointer is on the screen it was recorded on.
                if (e.position.x < 0 || e.position.y < 0 ||
                    e.position.x > float(current.screenWidth) ||
                    e.position.y > float(current.screenHeight))
                    return fail("a pointer event off the " + std::to_string(current.screenWidth) +
                                "x" + std::to_string(current.screenHeight) + " screen");
                if (current.events.size() == kMaxEventsPerFrame)
                    return fail("more than " + std::to_string(kMaxEventsPerFrame) +
                                " events in a frame");
                current.events.push_back(e);
            }
            if (current.events.empty() && !current.bBack)
                return fail("a frame line without events");
            // Frames with events or a back press are not folded together, so each costs an entry
            // of its own; this bounds them apart from the total.
            if (++eventFrames > kMaxEventFrames)
                return fail("more than " + std::to_string(kMaxEventFrames) +
                            " frames with pointer events");
            if (!addFrames(1))
                return fail(sTooMany());
            // A later frames line copies current too, so a back press left in it would be replayed
            // there.
            current.events.clear();
            current.bBack = false;
        } else if (key == "digest") {
            std::string hex;
            uint64_t value = 0;
            if (!(words >> hex) || !ended())
                return fail("bad digest");
            // Base 16 without a 0x prefix; more than 16 significant digits overflow 64 bits and
            // are refused.
            const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
            if (hex.empty() || ec != std::errc() || ptr != hex.data() + hex.size())
                return fail("bad digest");
            // total is the count of frames before this line, so a digest read after 120 frames is
            // stored at frame 120 and describes the scene before the next one runs.
            digests.push_back({total, value});
        } else if (key == "end") {
            long count = -1;
            // A count that does not match shows that frames were lost or added, even though each
            // line left reads well. count stays -1 when ReadLong fails, which the message turns
            // into "no".
            if (!ReadLong(words, 0, kMaxFrames, count) || !ended() || count != total)
                return fail("the end line counts " +
                            (count < 0 ? std::string("no") : std::to_string(count)) +
                            " frames, the file " + std::to_string(total));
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
    // Without an end line the frames read so far can still be replayed, so this is a flag and not
    // a failure.
    bCutShort = !bEnded;
    return true;
}
