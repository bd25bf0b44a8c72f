#pragma once
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "kinds/BonusType.h"
#include "platform/core/Input.h"

// Everything a run depends on from outside the game: the seed, the date, the data files and
// the player's profile at the start, and for every frame its time, the screen size, whether
// the game had the player's attention (a window without focus pauses the match) and the
// pointer events it brought. Replaying it reproduces the run exactly; digests of the scene
// taken as it was recorded tell a replay the moment it stops doing so.
//
// The file is text, one item per line: "crownkeep-record 1", "seed N", "date yyyyMMdd",
// "data HEX" (RunFingerprint::DataFiles), "profile KEY VALUE" lines, then the frames: "dt T"
// sets the time of the frames after it, "screen W H" their screen size, "focus 0|1" whether
// they had the player's attention (1 until a line says otherwise), "frames N" is N frames
// without pointer events, "frame" followed by "P|M|R X Y" triples is one frame with events
// (press, move, release), "back" with the same triples (or none) is one frame that also
// brings the system's back key, and "digest HEX" is RunFingerprint::SceneState before the next
// frame; "end N" closes the file with the count of frames. Times and positions are
// hexadecimal floating-point numbers so they read back bit for bit.
class RunRecord {
public:
    // Past these a record is refused: they keep a hostile file from taking the machine's
    // memory or time (a day of frames at 60 per second is far beyond any real run).
    static constexpr long kMaxFrames = 60L * 60 * 60 * 24;
    static constexpr float kMaxFrameSeconds = 10;
    static constexpr int kMaxScreenSide = 16384;
    static constexpr size_t kMaxEventsPerFrame = 64;
    static constexpr long kMaxEventFrames = 1000000;  // frames with pointer events
    static constexpr float kMaxPosition = 1e6f;
    static constexpr int kMaxBonusLevel = 3;
    // A record from a FIFO, a pipe or a device is read whole first, within these.
    static constexpr int kMaxStreamSeconds = 5;
    static constexpr size_t kMaxStreamBytes = size_t(64) << 20;

    struct Profile {
        int roundCount = -1;
        std::string todayDate;
        int language = -1;
        bool bPrivacyAgreed = false;
        int bestRecord = -1;
        std::array<int, static_cast<size_t>(BonusType::Count)> bonusLevels{};
        // The settings that change what a tap does: a shaking camera moves the world under
        // it, the left-handed layout moves the buttons; and larger text, so a replay draws
        // what the run showed. Written only when on.
        bool bReducedMotion = false;
        bool bLeftHanded = false;
        bool bLargerText = false;
        // The coins to spend on upgrades. Written only when there are some.
        int coins = 0;

        // The running game's profile store, read or written through its typed view.
        static Profile Capture();
        void Apply() const;
    };

    // A frame, or a run of `repeat` alike frames without events.
    struct Frame {
        float seconds = 0;
        int screenWidth = 0, screenHeight = 0;
        bool bFocused = true;
        bool bBack = false;  // the back key arrived in this frame
        std::vector<Input::PointerEvent> events;
        long repeat = 1;
    };

    struct Digest {
        long frame;  // the digest is of the state before this frame
        uint64_t value;
    };

    uint64_t seed = 1;
    std::string date;
    std::string dataChecksum;  // empty in records made before it was kept
    int dataLine = 0;          // the line that gives it
    Profile profile;
    std::vector<Frame> frames;
    std::vector<Digest> digests;
    // The file had no end line (its run was killed or crashed): it holds the frames up to
    // its last whole line.
    bool bCutShort = false;

    long FrameCount() const;
    // Reads a record; on failure answers false with the reason (and line) in sError.
    bool Load(const std::string& sFile, std::string& sError);
    bool Load(std::istream& in, std::string& sError);
};
