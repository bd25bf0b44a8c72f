#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"
#include "tools/autoplay/ScreenReader.h"

class SpriteView;

// Follows the enemies and gems a player sees from one look to the next, by the sprite that
// draws them, so their motion can be read off their last half second on screen.
class TargetTracker {
public:
    enum class Kind { Soldier, Sorcerer, Gem };

    struct Target {
        Kind kind;
        Vec2 position;  // centre of the sprite's box
        Vec2 velocity;  // world units per scaled second, over the last samples
        bool bRising;   // still coming up from below the field (not yet hittable)
        int iThrows;    // throws sent at it so far
        const SpriteView* renderer;
    };

    // A look at the screen at scaled time fTime: what is hidden by fog counts as not seen.
    void Look(const std::vector<ScreenReader::SeenSprite>& sprites, float fTime);
    const std::vector<Target>& targets() const { return m_targets; }
    // A throw was sent at a target of the last look.
    void NoteThrow(const Target& target);
    void Clear();

    // What a sprite name shows; false for anything that is not an enemy or a gem.
    static bool Classify(const std::string& sSprite, Kind& kind, bool& bRising);

private:
    struct Sample {
        float time;
        Vec2 position;
    };
    struct Track {
        Ref<const SpriteView> renderer;
        std::deque<Sample> samples;
        bool bSeen = false;
        int iThrows = 0;
    };

    Track& TrackOf(const SpriteView* pRenderer);

    std::vector<Track> m_tracks;
    std::vector<Target> m_targets;
};
