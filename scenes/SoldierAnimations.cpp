/*
 * Builds the animation controllers for a climbing soldier's body and for the armour and helmets
 * drawn over it. The body is a full state machine: it appears, alternates strokes and pauses, then
 * jumps and walks, and can fall from any state. Its clips carry named events that mark moments
 * such as a climb, a rest or a disappearance. Overlays have few transitions or none, and match the
 * body through the timings in Look and the shared jump and fall lengths. A timing changed on one
 * side has to be changed on the other.
 */
#include "scenes/SoldierAnimations.h"

#include <string>

#include "platform/motion/AnimationClip.h"
#include "platform/motion/AnimatorController.h"

namespace {
using Clip = std::shared_ptr<AnimationClip>;
using Controller = std::shared_ptr<AnimatorController>;
using Param = AnimatorController::ParameterType;

// The jump peaks this far above where it started, then lands a little above it: the top of
// the tower, where the king stands.
constexpr float kJumpPeak = 0.35f;
// Height above the jump's starting point at which the jump ends and the walk goes on; JumpClip and
// WalkClip both use it, so the two meet.
constexpr float kWalkLift = 0.05f;
constexpr float kWalkStep = 0.18f;
constexpr float kWalkBob = 0.03f;
constexpr float kStrokeLean = 5;
constexpr float kFallTurn = 60;
constexpr float kFadeFrom = 0.5f;
constexpr float kRiseSettle = 0.05f;
constexpr Vec3 kOne{1, 1, 1};

Clip NewClip(const std::string& sName, float fDuration, bool bLoop = false) {
    return std::make_shared<AnimationClip>(sName, fDuration, bLoop);
}

// Joins prefix and pose into a name: "helmet" and "climb" give "helmet_climb". The sprites must be
// named this way.
std::string Pose(const char* sPrefix, const char* sPose) {
    return std::string(sPrefix) + "_" + sPose;
}

// One stroke: the reaching arm up, the body leaning towards it (side -1 is the right arm).
Clip Stroke(const char* sName, const std::string& sSprite, float fSide, float fStroke) {
    // Adds no Climb event itself: BodyAnimations puts one on the two ordinary strokes, while the
    // stroke after a leap goes without. The lean reaches 5 at half time and eases to 3 by the end,
    // which is where Pause picks it up.
    Clip c = NewClip(sName, fStroke);
    c->SpriteKey(0, sSprite)
        .RotationKey(0, 0)
        .RotationKey(fStroke * 0.5f, fSide * kStrokeLean)
        .RotationKey(fStroke, fSide * kStrokeLean * 0.6f)
        .ScaleKey(0, kOne)
        .ScaleKey(fStroke * 0.5f, {0.98f, 1.04f, 1})
        .ScaleKey(fStroke, kOne);
    return c;
}

// The pause after a stroke: hanging on, settling back upright with a small squash.
Clip Pause(const char* sName, const std::string& sSprite, float fSide, float fRest) {
    // Starts at the lean of 3 that Stroke ends with, on the same side, so the body doesn't snap
    // between the clips. It is upright by half the rest and stays so, ready for a stroke to either
    // side.
    Clip c = NewClip(sName, fRest);
    c->SpriteKey(0, sSprite)
        .RotationKey(0, fSide * kStrokeLean * 0.6f)
        .RotationKey(fRest * 0.5f, 0)
        .ScaleKey(0, kOne)
        .ScaleKey(fRest * 0.5f, {1.03f, 0.97f, 1})
        .ScaleKey(fRest, kOne)
        .AddEvent(0, "Rest");
    return c;
}

// The soldier keeps rising at its climbing speed until ChaseTheKing, so the body's own offset
// carries the hop and brings it down onto the top.
Clip JumpClip(const SoldierAnimations::Look& look) {
    using SoldierAnimations::kJumpSeconds;
    // Each height is the wanted hop minus v times the time passed, which cancels the root's own
    // climb. Seen from the starting point, the body is at 0, 0.245, 0.35, 0.245 and finally 0.05,
    // whatever the climbing speed.
    const float v = look.fVelocity;
    const float j = kJumpSeconds;
    Clip c = NewClip("jump", j);
    c->SpriteKey(0, Pose(look.sPrefix, "jump"))
        .PositionKey(0, {0, 0, 0})
        .PositionKey(j * 0.25f, {0, kJumpPeak * 0.7f - v * j * 0.25f, 0})
        .PositionKey(j * 0.5f, {0, kJumpPeak - v * j * 0.5f, 0})
        .PositionKey(j * 0.75f, {0, kJumpPeak * 0.7f - v * j * 0.75f, 0})
        .PositionKey(j, {0, kWalkLift - v * j, 0})
        .RotationKey(0, 0)
        .RotationKey(j * 0.5f, -10)
        .RotationKey(j, 0)
        .ScaleKey(0, kOne)
        .AddEvent(0, "Jump")
        .AddEvent(SoldierAnimations::kJumpToTopAt, "JumpToTop")
        .AddEvent(j, "ChaseTheKing");
    return c;
}

// Marching along the top: two steps, a third, and a swing of the club.
Clip WalkClip(const SoldierAnimations::Look& look) {
    // The same offset as the last position key of JumpClip, so the body doesn't shift when the
    // walk begins. It still makes up for the height the root gained during the jump.
    const float y = kWalkLift - look.fVelocity * SoldierAnimations::kJumpSeconds;
    const float s = kWalkStep;
    Clip c = NewClip("walk", 4 * s, true);
    c->SpriteKey(0, Pose(look.sPrefix, "walk1"))
        .SpriteKey(s, Pose(look.sPrefix, "walk2"))
        .SpriteKey(2 * s, Pose(look.sPrefix, "walk1"))
        .SpriteKey(3 * s, Pose(look.sPrefix, "attack"))
        .RotationKey(0, 0)
        .RotationKey(3 * s, 0)
        .RotationKey(3.5f * s, -8)
        .RotationKey(4 * s, 0);
    // Each quarter of 0.18 seconds starts at y and bobs 0.03 higher at its middle, 0.09 seconds
    // in. The key after the loop closes the cycle at y, so the 0.72 second clip repeats without a
    // jerk.
    for (int i = 0; i < 4; ++i)
        c->PositionKey(s * static_cast<float>(i), {0, y, 0})
            .PositionKey(s * (static_cast<float>(i) + 0.5f), {0, y + kWalkBob, 0});
    c->PositionKey(4 * s, {0, y, 0});
    return c;
}

// Knocked off the wall: tumbling to one side and fading before the root goes.
Clip FallClip(const char* sName, const std::string& sSprite, float fSide) {
    using SoldierAnimations::kFallSeconds;
    // The body stays opaque until kFadeFrom, half a second in, then fades to nothing at the clip's
    // end, so kFallSeconds has to stay above 0.5. A side of 1 turns it to 60, -1 to -60.
    Clip c = NewClip(sName, kFallSeconds);
    c->SpriteKey(0, sSprite)
        .RotationKey(0, 0)
        .RotationKey(kFallSeconds, fSide * kFallTurn)
        .ScaleKey(0, kOne)
        .AlphaKey(kFadeFrom, 1)
        .AlphaKey(kFallSeconds, 0)
        .AddEvent(0, "Fall")
        .AddEvent(SoldierAnimations::kDisappearAt, "Disappear");
    return c;
}

// Springing sideways along the wall, then straight on with the next stroke.
Clip LeapClip(const SoldierAnimations::Look& look) {
    // The keys only lift the body, up 0.12 and back down by 0.5 seconds; the sideways travel isn't
    // in this clip. Climb fires at the very end, as the stroke that follows takes over.
    const float d = 0.6f;
    Clip c = NewClip("leap", d);
    c->SpriteKey(0, Pose(look.sPrefix, "leap"))
        .PositionKey(0, {0, 0, 0})
        .PositionKey(0.25f, {0, 0.12f, 0})
        .PositionKey(0.5f, {0, 0, 0})
        .RotationKey(0, 0)
        .ScaleKey(0, kOne)
        .AddEvent(0, "Leap")
        .AddEvent(d, "Climb");
    return c;
}

// An overlay's stroke and pause in one clip, cut to the body's timing.
Clip OverlayStroke(const char* sName, const std::string& sClimb, const std::string& sRest,
                   const SoldierAnimations::Look& look) {
    // One overlay state covers two body states: the sprite changes at fStroke, just when the body
    // goes from its stroke to its pause.
    Clip c = NewClip(sName, look.fStroke + look.fRest);
    c->SpriteKey(0, sClimb).SpriteKey(look.fStroke, sRest);
    return c;
}

Clip Still(const char* sName, const std::string& sSprite) {
    Clip c = NewClip(sName, 0.1f);
    c->SpriteKey(0, sSprite);
    return c;
}

Clip Looping(const char* sName, const std::string& sSprite) {
    Clip c = NewClip(sName, 0.5f, true);
    c->SpriteKey(0, sSprite);
    return c;
}

// Sprite overlays (armour, the kettle helmet): rise, strokes, jump and walk.
Controller SpriteOverlay(const std::string& sName, const char* sStates, const char* sPrefix,
                         const SoldierAnimations::Look& look, bool bJumpParameter) {
    // Nothing here links the rise and the strokes, so those states have to be chosen from outside
    // by name. With bJumpParameter the jump follows from the "Jump" parameter; without it the jump
    // must be chosen from outside too. Only the step from jump to walk is automatic in both cases.
    Controller c = std::make_shared<AnimatorController>(sName);
    if (bJumpParameter)
        c->AddParameter("Jump", Param::Bool);
    const std::string s = sStates;
    const std::string climb = Pose(sPrefix, "climb");
    const std::string rest = Pose(sPrefix, "rest");
    c->AddState(s + "_rise", Still("rise", climb));
    c->AddState(s + "_climbleft", OverlayStroke("climbleft", climb, rest, look));
    c->AddState(s + "_climbright", OverlayStroke("climbright", climb, rest, look));
    Clip jump = NewClip("jump", SoldierAnimations::kJumpSeconds);
    jump->SpriteKey(0, Pose(sPrefix, "jump"));
    c->AddState(s + "_jump", jump);
    c->AddState(s + "_walk", Looping("walk", Pose(sPrefix, "walk")));
    if (bJumpParameter)
        for (const char* from : {"_rise", "_climbleft", "_climbright"})
            c->AddTransition(s + from, s + "_jump").If("Jump");
    c->AddTransition(s + "_jump", s + "_walk").OnClipEnd();
    return c;
}
}  // namespace

namespace SoldierAnimations {

// Makes a new controller on each call and returns it as const, so its states and transitions are
// fixed from then on.
std::shared_ptr<const AnimatorController> BodyAnimations(const Look& look) {
    Controller c = std::make_shared<AnimatorController>(Pose(look.sPrefix, "body"));
    c->AddParameter("Direction", Param::Int);
    c->AddParameter("Jump", Param::Bool);
    c->AddParameter("FallDirection", Param::Int);
    if (look.bLeap)
        c->AddParameter("Leap", Param::Bool);

    // The rise is over a moment before the first stroke, whatever the frame timing.
    const float a = look.fAppearTime;
    // The last rotation key is at a, and the clip runs 0.05 seconds longer with the body upright.
    // An appear time of 1 gives a clip of 1.05.
    Clip appear = NewClip("appear", a + kRiseSettle);
    appear->SpriteKey(0, Pose(look.sPrefix, "rise"))
        .RotationKey(0, -4)
        .RotationKey(a * 0.5f, 4)
        .RotationKey(a, 0)
        .ScaleKey(0, kOne)
        .AddEvent(0, "Appear");
    c->AddState("Appear", appear);

    Clip climbLeft = Stroke("climbleft", Pose(look.sPrefix, "climb1"), 1, look.fStroke);
    climbLeft->AddEvent(0, "Climb");
    Clip climbRight = Stroke("climbright", Pose(look.sPrefix, "climb2"), -1, look.fStroke);
    climbRight->AddEvent(0, "Climb");
    c->AddState("ClimbLeft", climbLeft);
    c->AddState("RestLeft", Pause("restleft", Pose(look.sPrefix, "rest"), 1, look.fRest));
    c->AddState("ClimbRight", climbRight);
    c->AddState("RestRight", Pause("restright", Pose(look.sPrefix, "rest"), -1, look.fRest));
    c->AddState("Jump", JumpClip(look));
    c->AddState("Walk", WalkClip(look));
    c->AddState("FallLeft", FallClip("fallleft", Pose(look.sPrefix, "fall"), 1));
    c->AddState("FallRight", FallClip("fallright", Pose(look.sPrefix, "fall"), -1));

    // These apply in any state, so a soldier can be knocked off while rising, climbing, jumping or
    // walking. Values other than 1 and 2 start no fall, and no transition leads on from a fall.
    c->AddAnyStateTransition("FallLeft").Equals("FallDirection", 1);
    c->AddAnyStateTransition("FallRight").Equals("FallDirection", 2);
    // Direction picks the first stroke and has to be 1 or 2 by the end of the rise; with another
    // value, only a fall leads out of Appear.
    c->AddTransition("Appear", "ClimbLeft").Equals("Direction", 1).OnClipEnd();
    c->AddTransition("Appear", "ClimbRight").Equals("Direction", 2).OnClipEnd();
    // No OnClipEnd here, so a jump doesn't wait for the stroke or pause to finish. Appear and Leap
    // have no such transition.
    for (const char* from : {"ClimbLeft", "RestLeft", "ClimbRight", "RestRight"})
        c->AddTransition(from, "Jump").If("Jump");
    // Whichever pause it starts from, a leap goes on with a left stroke and joins the usual cycle
    // at RestLeft. Without bLeap neither the "Leap" parameter nor these states exist.
    if (look.bLeap) {
        c->AddState("Leap", LeapClip(look));
        // The leap ends with Climb: this stroke runs on without calling it again.
        c->AddState("LeapClimb",
                    Stroke("leapclimb", Pose(look.sPrefix, "climb1"), 1, look.fStroke));
        c->AddTransition("LeapClimb", "Jump").If("Jump");
        c->AddTransition("RestLeft", "Leap").If("Leap");
        c->AddTransition("RestRight", "Leap").If("Leap");
        c->AddTransition("Leap", "LeapClimb").OnClipEnd();
        c->AddTransition("LeapClimb", "RestLeft").OnClipEnd();
    }
    c->AddTransition("ClimbLeft", "RestLeft").OnClipEnd();
    c->AddTransition("RestLeft", "ClimbRight").OnClipEnd();
    c->AddTransition("ClimbRight", "RestRight").OnClipEnd();
    c->AddTransition("RestRight", "ClimbLeft").OnClipEnd();
    c->AddTransition("Jump", "Walk").OnClipEnd();
    return c;
}

std::shared_ptr<const AnimatorController> Armor(const char* sPrefix, const Look& look) {
    // The prefix names both the controller and its sprites, while the states are called
    // "Armor_rise", "Armor_climbleft" and so on for every prefix.
    return SpriteOverlay(Pose(sPrefix, "overlay"), "Armor", sPrefix, look, true);
}

std::shared_ptr<const AnimatorController> Helmet(const Look& look) {
    return SpriteOverlay("helmet_overlay", "Helmet", "helmet", look, false);
}

std::shared_ptr<const AnimatorController> HeavyHelmet(const Look& look) {
    // Uses the state names of Helmet for the rise, strokes and jump, but has falls instead of a
    // walk. It has no parameters or transitions, so each state has to be chosen from outside.
    Controller c = std::make_shared<AnimatorController>("heavyhelmet_overlay");
    c->AddState("Helmet_rise", nullptr);
    for (float side : {1.f, -1.f}) {
        // The iron pot rattles on the head with every pull.
        Clip rattle = NewClip(side > 0 ? "climbleft" : "climbright", look.fStroke + look.fRest);
        // The key times are fixed and don't scale with Look: stroke and rest together need at
        // least 0.45 seconds for the pot to come back level. For side 1 it tips to 4, then to -2,
        // then to 0.
        rattle->RotationKey(0, 0)
            .RotationKey(0.15f, side * 4)
            .RotationKey(0.3f, -side * 2)
            .RotationKey(0.45f, 0);
        c->AddState(side > 0 ? "Helmet_climbleft" : "Helmet_climbright", rattle);
    }
    Clip jump = NewClip("jump", kJumpSeconds);
    jump->RotationKey(0, 0)
        .RotationKey(kJumpSeconds * 0.5f, -6)
        .RotationKey(kJumpSeconds, 0)
        .PositionKey(0, {0, 0, 0})
        .PositionKey(kJumpSeconds * 0.5f, {0, 0.04f, 0})
        .PositionKey(kJumpSeconds, {0, 0, 0});
    c->AddState("Helmet_jump", jump);
    for (float side : {1.f, -1.f}) {
        // Knocked askew as the soldier goes down, fading with him.
        Clip slip = NewClip(side > 0 ? "fallleft" : "fallright", kFallSeconds);
        // The pot turns to one side while sliding 0.08 to the other and 0.1 up. The alpha keys
        // repeat those of FallClip, which keeps both fades in step.
        slip->RotationKey(0, 0)
            .RotationKey(kFallSeconds, side * 25)
            .PositionKey(0, {0, 0, 0})
            .PositionKey(kFallSeconds, {-side * 0.08f, 0.1f, 0})
            .AlphaKey(kFadeFrom, 1)
            .AlphaKey(kFallSeconds, 0);
        c->AddState(side > 0 ? "Helmet_fallleft" : "Helmet_fallright", slip);
    }
    return c;
}

}  // namespace SoldierAnimations
