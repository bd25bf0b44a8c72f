#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kinds/BonusType.h"
#include "platform/core/Input.h"

// Everything a run depends on from outside the game: the seed, the date and the player's
// profile at the start, and for every frame its time, the screen size, whether the game had
// the player's attention (a window without focus pauses the match) and the pointer events it
// brought. Replaying it reproduces the run exactly.
//
// The file is text, one item per line: "crownkeep-record 1", "seed N", "date yyyyMMdd",
// "profile KEY VALUE" lines, then the frames: "dt T" sets the time of the frames after it,
// "screen W H" their screen size, "focus 0|1" whether they had the player's attention (1
// until a line says otherwise), "frames N" is N frames without pointer events, and
// "frame" followed by "P|M|R X Y" triples is one frame with events (press, move, release);
// "end N" closes the file with the count of frames. Times and positions are hexadecimal
// floating-point numbers so they read back bit for bit.
class RunRecord {
public:
    struct Profile {
        int roundCount = -1;
        std::string todayDate;
        int language = -1;
        bool bPrivacyAgreed = false;
        int bestRecord = -1;
        std::array<int, static_cast<size_t>(BonusType::Count)> bonusLevels{};

        // The running game's profile store, read or written through its typed view.
        static Profile Capture();
        void Apply() const;
    };

    struct Frame {
        float seconds = 0;
        int screenWidth = 0, screenHeight = 0;
        bool bFocused = true;
        std::vector<Input::PointerEvent> events;
    };

    uint64_t seed = 1;
    std::string date;
    Profile profile;
    std::vector<Frame> frames;

    bool Save(const std::string& sFile) const;
    // Reads a record; on failure answers false with the reason (and line) in sError.
    bool Load(const std::string& sFile, std::string& sError);
};
