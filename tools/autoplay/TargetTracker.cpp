/*
 * Turns the sprites of successive looks into targets with a velocity. Look classifies a sprite by
 * name, drops it if fog covers it, adds its position to the track of its renderer and rebuilds the
 * target list. Tracks carry samples and throw counts from one look to the next, while targets are
 * copies that last until the following look or Clear.
 */
#include "tools/autoplay/TargetTracker.h"

#include <algorithm>

#include "platform/render/SpriteView.h"

namespace {
// Motion is read over this much of the past: about one climbing stroke and its rest.
constexpr float kHistorySeconds = 0.6f;
constexpr float kMinSpanSeconds = 0.1f;
// The fog's soft edge lets a little through.
constexpr float kFogInset = 0.15f;

bool StartsWith(const std::string& s, const char* sPrefix) {
    return s.rfind(sPrefix, 0) == 0;
}
bool EndsWith(const std::string& s, const char* sSuffix) {
    const std::string suffix(sSuffix);
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool InsideFog(Vec2 p, const std::vector<ScreenReader::SeenSprite>& sprites) {
    for (const ScreenReader::SeenSprite& s : sprites) {
        if (*s.name != "fog")
            continue;
        const Vec3 lo = s.bounds.min(), hi = s.bounds.max();
        // The inset is a share of each side: fog from x = 0 to 10 hides only what lies between 1.5
        // and 8.5.
        const float ix = (hi.x - lo.x) * kFogInset, iy = (hi.y - lo.y) * kFogInset;
        if (p.x > lo.x + ix && p.x < hi.x - ix && p.y > lo.y + iy && p.y < hi.y - iy)
            return true;
    }
    return false;
}
}  // namespace

// The kind is written only when the answer is true, so callers must test the answer before reading
// it.
bool TargetTracker::Classify(const std::string& sSprite, Kind& kind, bool& bRising) {
    bRising = false;
    if (sSprite == "gem" || sSprite == "goldgem") {
        kind = Kind::Gem;
        return true;
    }
    if (StartsWith(sSprite, "sorcerer1_") || StartsWith(sSprite, "sorcerer2_")) {
        kind = Kind::Sorcerer;
        return true;
    }
    // The bodies; armour and helmets are drawn over them and need no aim of their own.
    if (StartsWith(sSprite, "soldier_") || StartsWith(sSprite, "fastsoldier_") ||
        StartsWith(sSprite, "leapsoldier_")) {
        // A falling body gives no target, and its track is dropped at the end of the same look.
        if (EndsWith(sSprite, "_fall"))
            return false;
        kind = Kind::Soldier;
        bRising = EndsWith(sSprite, "_rise");
        return true;
    }
    return false;
}

// The reference points into m_tracks and holds only until the next track is added.
TargetTracker::Track& TargetTracker::TrackOf(const SpriteView* pRenderer) {
    for (Track& t : m_tracks)
        if (t.renderer.get() == pRenderer)
            return t;
    m_tracks.push_back({pRenderer, {}, false, 0});
    return m_tracks.back();
}

void TargetTracker::Look(const std::vector<ScreenReader::SeenSprite>& sprites, float fTime) {
    m_targets.clear();
    for (Track& t : m_tracks)
        t.bSeen = false;
    for (const ScreenReader::SeenSprite& s : sprites) {
        Kind kind;
        bool bRising;
        if (!Classify(*s.name, kind, bRising))
            continue;
        const Vec2 p{s.bounds.center.x, s.bounds.center.y};
        if (InsideFog(p, sprites))
            continue;
        Track& track = TrackOf(s.renderer);
        track.bSeen = true;
        // A look at the same scaled time (the match is paused) adds nothing to the motion.
        if (track.samples.empty() || track.samples.back().time < fTime)
            track.samples.push_back({fTime, p});
        // At least two samples stay, so looks far apart still give a velocity. With looks at 0,
        // 0.5 and 0.7 s the first is dropped at 0.7; a move of 0.4 units since 0.5 s then reads as
        // 2 units per second.
        while (track.samples.size() > 2 && fTime - track.samples.front().time > kHistorySeconds)
            track.samples.pop_front();
        Vec2 velocity{};
        const Sample& first = track.samples.front();
        const float span = fTime - first.time;
        // Over a shorter span small jumps would turn into large speeds, so a new target counts as
        // standing still at first.
        if (span >= kMinSpanSeconds)
            velocity = (p - first.position) / span;
        m_targets.push_back({kind, p, velocity, bRising, track.iThrows, s.renderer});
    }
    // A single look without the sprite loses its samples and throw count; coming out of fog, it
    // starts again as new.
    m_tracks.erase(std::remove_if(m_tracks.begin(), m_tracks.end(),
                                  [](const Track& t) { return !t.bSeen || !t.renderer; }),
                   m_tracks.end());
}

void TargetTracker::NoteThrow(const Target& target) {
    // The count goes to the track, so the targets show it from the next look on.
    for (Track& t : m_tracks)
        if (t.renderer.get() == target.renderer)
            ++t.iThrows;
}

void TargetTracker::Clear() {
    m_tracks.clear();
    m_targets.clear();
}
