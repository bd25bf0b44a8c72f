#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"

class Node;
class Sprite;

// A timeline of keyframes and events, built in code. Tracks animate the animator's own object
// (empty path) or a descendant by path ("body", "body/arm"). Numbers interpolate linearly
// between keys and hold the first / last key outside them; sprites are stepped. A keyed
// property is written on every step of its state, so what the game sets itself (a helmet's
// dented sprite, a tint) must have no track there. Events call an operation by name on every
// behaviour of the animator's object.
class AnimationClip {
public:
    enum class Property { Sprite, Position, EulerZ, Euler, Scale, Alpha };

    struct Key {
        float fTime = 0;
        Vec3 value{};
        const Sprite* pSprite = nullptr;
    };
    struct Track {
        std::string sPath;
        Property property = Property::Position;
        std::vector<Key> keys;  // in time order
    };
    struct Event {
        float fTime = 0;
        std::string sOperation;
    };

    AnimationClip(std::string sName, float fDuration, bool bLoop = false);

    const std::string& name() const { return m_sName; }
    float duration() const { return m_fDuration; }
    bool loop() const { return m_bLoop; }

    // Keys; each returns the clip so a clip reads as one expression. A missing sprite keys
    // "nothing shown", as a missing resource does everywhere.
    AnimationClip& SpriteKey(float fTime, const std::string& sSprite, std::string_view sPath = {});
    AnimationClip& PositionKey(float fTime, Vec3 localPosition, std::string_view sPath = {});
    // The local z angle only; x and y stay as they are.
    AnimationClip& RotationKey(float fTime, float fDegreesZ, std::string_view sPath = {});
    // All three local Euler angles (a flip is a turn of 180 about y).
    AnimationClip& EulerKey(float fTime, Vec3 localEuler, std::string_view sPath = {});
    AnimationClip& ScaleKey(float fTime, Vec3 localScale, std::string_view sPath = {});
    // The alpha of the sprite renderer's colour; its red, green and blue stay.
    AnimationClip& AlphaKey(float fTime, float fAlpha, std::string_view sPath = {});
    AnimationClip& AddEvent(float fTime, const std::string& sOperation);

    const std::vector<Track>& tracks() const { return m_tracks; }
    const std::vector<Event>& events() const { return m_events; }

    // Writes the pose at fTime to one track's target.
    void ApplyTrack(size_t iTrack, Node& target, float fTime) const;

private:
    Track& TrackFor(std::string_view sPath, Property property);
    void AddKey(std::string_view sPath, Property property, Key key);

    std::string m_sName;
    float m_fDuration;
    bool m_bLoop;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;  // in time order
};
