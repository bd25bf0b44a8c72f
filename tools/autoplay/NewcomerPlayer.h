#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "tools/autoplay/TargetTracker.h"

// A first-time player, for measuring what a first match teaches: a human's reaction time and
// aim on a phone, who knows only what the screen has told them. Until the match has said that
// soldiers must not reach the king, a tap mostly tries out what a throw does, at a point of the
// field, and now and then goes at something in view, whatever it is (the gems while the gem
// hint shows); once told, or once a soldier glows with danger, the soldier highest up the
// tower comes first. Taps go where the target is seen, not where it will be, and now and
// then come before the next throw is ready. Never the weapon panel; the first bonus card.
//
// The figures, from published studies of people (rounded; none is measured here):
// - seeing and starting to act, 0.25 s: mean simple visual reaction time of adults (Woods et
//   al. 2015, "Factors influencing the latency of simple reaction time", Front. Hum.
//   Neurosci. 9:131, about 0.21 to 0.25 s by age);
// - choosing among n things, 0.15 s per bit of log2(n + 1) (the Hick-Hyman law's slope for
//   unpractised choices, Hick 1952, Hyman 1953);
// - moving the thumb to the point, 0.3 s (Fitts's law for thumb taps on a phone,
//   MacKenzie 2015 "Fitts' throughput and the remarkable case of touch-based target
//   selection": about 6 bits/s at 2 to 3 bits); each reaction varies by 0.1 s (standard
//   deviation);
// - where the thumb lands, 2.5 mm off per axis (standard deviation): a finger's absolute
//   touch precision of about 1.5 to 2 mm on static targets (Bi, Li & Zhai 2013, "FFitts
//   law", CHI; Holz & Baudisch 2010 "The generalized perceived input point model", CHI),
//   widened for targets that move; the screen is taken as 64 mm wide (a 6.1-inch phone);
// - reading, 4 words a second (about 240 words a minute, Brysbaert 2019 "How many words do
//   we read per minute?", J. Mem. Lang. 109).
// How often a tap comes too early (before the next throw is ready) is this model's choice:
// one time in three after a throw. Untold, it watches each throw land (1.5 s, about a throw's
// flight) before trying the next, and one tap in four goes at something in view: fitted to
// come near the first matches played by hand at three screen sizes (lost in about 25 s, as
// long as doing nothing); this model still lasts longer (about 40 s on the median).
class NewcomerPlayer {
public:
    static constexpr float kPerceiveSeconds = 0.25f;
    static constexpr float kChoiceSecondsPerBit = 0.15f;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kReactSpreadSeconds = 0.1f;
    static constexpr float kAimErrorMm = 2.5f;
    static constexpr float kScreenWidthMm = 64.f;
    static constexpr float kWordsPerSecond = 4.f;
    static constexpr float kEarlyTapChance = 1.f / 3.f;
    static constexpr float kNoticeChance = 1.f / 4.f;
    static constexpr float kWatchSeconds = 1.5f;
    // The card a newcomer takes: the first.
    static constexpr int kCard = 0;

    explicit NewcomerPlayer(uint64_t seed);

    // The match said what loses it.
    void Learn() { m_bKnowsRule = true; }
    bool knowsRule() const { return m_bKnowsRule; }

    // What the next throw is at: with bAlarmed (told the rule, or a soldier glows) the highest
    // soldier that can be hit; otherwise, and when no soldier can be hit, any target that can
    // be hit, a gem when bGemHint; null when nothing can be hit.
    const TargetTracker::Target* Choose(const std::vector<TargetTracker::Target>& targets,
                                        bool bAlarmed, bool bGemHint);
    // Whether an untold tap goes at something in view rather than trying a point of the field.
    bool Notices();
    // A point of the field to try a throw at, on a screen iWidth x iHeight: the middle four
    // fifths across, the middle half up and down.
    Vec2 FieldPoint(int iWidth, int iHeight);
    // Seconds from seeing the field to the tap, choosing among iChoices things.
    float ReactionSeconds(int iChoices);
    // Seconds to read a hint of iWords words and tap it away.
    float ReadingSeconds(int iWords);
    // Where the thumb lands off the aimed point, in pixels of a screen iScreenWidth wide.
    Vec2 AimError(int iScreenWidth);
    // Whether a tap comes before the next throw is ready.
    bool TapsEarly();

private:
    std::mt19937_64 m_random;
    bool m_bKnowsRule = false;
};
