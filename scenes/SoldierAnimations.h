#pragma once
#include <memory>

class AnimatorController;

// The animator controllers of the climbing soldiers and their overlays, built in code.
//
// The body's clips drive the soldier: the rise calls Appear, each stroke calls Climb and each
// pause Rest (strokes alternate left and right, starting on the side "Direction" names); once
// "Jump" is set the jump clip calls Jump, JumpToTop and ChaseTheKing and the soldier walks;
// "FallDirection" 1 or 2 plays a fall clip that calls Fall and then Disappear. A leaper's
// pause can turn into the leap clip ("Leap"), which calls Leap and ends by calling Climb.
//
// The overlays (armour, helmets) are children of the body, so they take its pose; their own
// clips only swap their sprites in step with the body's clips.
namespace SoldierAnimations {

// How one kind of soldier moves: its sprites and the timing its clips are cut to.
struct Look {
    const char* sPrefix;  // "soldier", "fastsoldier", "leapsoldier"
    float fAppearTime;    // the rise, the template's appearTime
    float fVelocity;      // the template's climbing speed
    float fStroke;        // seconds of one climbing stroke
    float fRest;          // seconds of the pause after it
    bool bLeap;           // has the leap clip
};

// Timing shared by the body's clips and the overlays' clips.
inline constexpr float kJumpSeconds = 0.6f;
inline constexpr float kJumpToTopAt = 0.3f;
inline constexpr float kFallSeconds = 1.1f;
inline constexpr float kDisappearAt = 0.6f;

std::shared_ptr<const AnimatorController> BodyAnimations(const Look& look);
// sPrefix "armor" or "fullarmor"; states "Armor_climbleft", "Armor_climbright", "Armor_jump".
std::shared_ptr<const AnimatorController> Armor(const char* sPrefix, const Look& look);
// The full-armoured soldier's helmet: "Helmet_climbleft", "Helmet_climbright", "Helmet_jump".
std::shared_ptr<const AnimatorController> Helmet(const Look& look);
// The heavy helmet keeps the sprite the soldier gives it; it rattles on each stroke and
// slips off in "Helmet_fallleft" and "Helmet_fallright".
std::shared_ptr<const AnimatorController> HeavyHelmet(const Look& look);

}  // namespace SoldierAnimations
