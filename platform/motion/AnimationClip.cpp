/*
 * Stores keyframes per target path and property, and applies one track to a node at a given time.
 * The key methods pack their value into a Key and pass it to AddKey, which clamps the time and
 * keeps the track sorted; ApplyTrack samples that track and writes the result through the node's
 * setters. Sampling relies on key lists being sorted and not empty.
 */
#include "platform/motion/AnimationClip.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"

namespace {
// The value of a numeric track at t: linear between the keys around it.
Vec3 Sample(const std::vector<AnimationClip::Key>& keys, float t) {
    // Times up to the first key hold its value; front() needs at least one key.
    if (t <= keys.front().fTime)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationClip::Key& b = keys[i];
        // At exactly a key's time the search moves on to the next pair. With 10 at 1 s and 20 at 2
        // s, t = 1.5 gives 15; two keys sharing a time make the value jump.
        if (t < b.fTime) {
            const AnimationClip::Key& a = keys[i - 1];
            float span = b.fTime - a.fTime;
            return Vec3::Lerp(a.value, b.value, span > 0 ? (t - a.fTime) / span : 1.f);
        }
    }
    return keys.back().value;
}

// The sprite of the last key at or before t (the first key before it).
const Sprite* SampleSprite(const std::vector<AnimationClip::Key>& keys, float t) {
    const Sprite* s = keys.front().pSprite;
    for (const AnimationClip::Key& k : keys) {
        // Sprites switch without blending: with keys at 0 and 0.5 s the first shows until 0.5 s,
        // then the second.
        if (k.fTime > t)
            break;
        s = k.pSprite;
    }
    return s;
}
}  // namespace

AnimationClip::AnimationClip(std::string sName, float fDuration, bool bLoop)
    : m_sName(std::move(sName)), m_fDuration(std::max(0.f, fDuration)), m_bLoop(bLoop) {
    // The message uses m_sName because sName was moved from in the initialiser list.
    if (fDuration < 0)
        Log::Error("Animation clip " + m_sName + ": negative duration, using 0");
}

AnimationClip::Track& AnimationClip::TrackFor(std::string_view sPath, Property property) {
    for (Track& t : m_tracks)
        if (t.sPath == sPath && t.property == property)
            return t;
    m_tracks.push_back({std::string(sPath), property, {}});
    return m_tracks.back();
}

void AnimationClip::AddKey(std::string_view sPath, Property property, Key key) {
    if (key.fTime < 0 || key.fTime > m_fDuration) {
        Log::Error("Animation clip " + m_sName + ": key at " + std::to_string(key.fTime) +
                   " s lies outside the clip, clamped");
        key.fTime = std::clamp(key.fTime, 0.f, m_fDuration);
    }
    std::vector<Key>& keys = TrackFor(sPath, property).keys;
    // upper_bound places a key after those of equal time, so keys sharing a time keep the order in
    // which they were added.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.fTime,
                               [](float t, const Key& k) { return t < k.fTime; });
    keys.insert(at, key);
}

AnimationClip& AnimationClip::SpriteKey(float fTime, const std::string& sSprite,
                                        std::string_view sPath) {
    AddKey(sPath, Property::Sprite, {fTime, {}, Resources::LoadSprite(sSprite)});
    return *this;
}

AnimationClip& AnimationClip::PositionKey(float fTime, Vec3 localPosition, std::string_view sPath) {
    AddKey(sPath, Property::Position, {fTime, localPosition, nullptr});
    return *this;
}

AnimationClip& AnimationClip::RotationKey(float fTime, float fDegreesZ, std::string_view sPath) {
    AddKey(sPath, Property::EulerZ, {fTime, {0, 0, fDegreesZ}, nullptr});
    return *this;
}

AnimationClip& AnimationClip::EulerKey(float fTime, Vec3 localEuler, std::string_view sPath) {
    AddKey(sPath, Property::Euler, {fTime, localEuler, nullptr});
    return *this;
}

AnimationClip& AnimationClip::ScaleKey(float fTime, Vec3 localScale, std::string_view sPath) {
    AddKey(sPath, Property::Scale, {fTime, localScale, nullptr});
    return *this;
}

AnimationClip& AnimationClip::AlphaKey(float fTime, float fAlpha, std::string_view sPath) {
    // Alpha travels in the x component of the value, where ApplyTrack reads it back.
    AddKey(sPath, Property::Alpha, {fTime, {fAlpha, 0, 0}, nullptr});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float fTime, const std::string& sOperation) {
    if (fTime < 0 || fTime > m_fDuration) {
        Log::Error("Animation clip " + m_sName + ": event " + sOperation + " at " +
                   std::to_string(fTime) + " s lies outside the clip, clamped");
        fTime = std::clamp(fTime, 0.f, m_fDuration);
    }
    // Events sharing a time also stay in the order they were added.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), fTime,
                               [](float t, const Event& e) { return t < e.fTime; });
    m_events.insert(at, {fTime, sOperation});
    return *this;
}

// iTrack must be a valid index, and the caller must already have found the right node, as the
// track's sPath isn't consulted here. On a node without a SpriteView, sprite and alpha tracks do
// nothing.
void AnimationClip::ApplyTrack(size_t iTrack, Node& target, float fTime) const {
    const Track& track = m_tracks[iTrack];
    Transform& tr = target.transform;
    switch (track.property) {
        case Property::Sprite:
            if (auto* sr = target.GetComponent<SpriteView>())
                sr->SetSprite(SampleSprite(track.keys, fTime));
            break;
        case Property::Position:
            tr.SetLocalPosition(Sample(track.keys, fTime));
            break;
        case Property::EulerZ: {
            // Only z comes from the track; x and y keep the node's present angles, whereas an
            // Euler track sets all three.
            Vec3 e = tr.localEulerAngles();
            e.z = Sample(track.keys, fTime).z;
            tr.SetLocalEulerAngles(e);
            break;
        }
        case Property::Euler:
            tr.SetLocalEulerAngles(Sample(track.keys, fTime));
            break;
        case Property::Scale:
            tr.SetLocalScale(Sample(track.keys, fTime));
            break;
        case Property::Alpha:
            if (auto* sr = target.GetComponent<SpriteView>()) {
                Color c = sr->color();
                c.a = Sample(track.keys, fTime).x;
                sr->SetColor(c);
            }
            break;
    }
}
