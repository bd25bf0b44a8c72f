/*
 * Defines the templates of the two sorcerers and of the fog, with their animation clips built in
 * code. Both sorcerers come from BuildSorcerer: the animator sits on the root and its clips key
 * the child named "Body", which leaves the root's own position to the game code. The walk clip
 * passes into the breathing stand clip by itself, while the die clip waits to be played. The fog
 * sorcerer is then given the fog template, and the wind sorcerer a hidden magic ring with swirls.
 * Controllers are made once per kind and shared, because the clips contain that kind's sprites.
 */
#include "scenes/SorcererTemplates.h"

#include <memory>
#include <string>

#include "enemies/Fog.h"
#include "enemies/MagicRing.h"
#include "enemies/Sorcerer.h"
#include "enemies/SorcererFog.h"
#include "enemies/SorcererWind.h"
#include "kinds/EnemyNames.h"
#include "kinds/Tags.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "platform/motion/AnimatorController.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "scenes/GemTemplates.h"

namespace {
using Clip = std::shared_ptr<AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Sorcerers stand in front of the tower foot, the ring on the ground behind their feet.
constexpr int kOrderRing = 2;
// The three orders stack the ring behind the body and the swirls in front of it.
constexpr int kOrderBody = 3;
constexpr int kOrderSwirls = 4;
constexpr float kAppearTime = 1.5f;
constexpr float kStepSeconds = 0.25f;
constexpr float kStepBob = 0.04f;
constexpr float kBreathSeconds = 1.6f;
constexpr Vec3 kOne{1, 1, 1};
// The ring lies flat on the ground: a round ring turned in the squashed frame of its parent.
constexpr float kRingSquash = 0.34f;
constexpr float kRingY = -0.38f;
constexpr float kFogFadeIn = 1;
constexpr float kFogDriftSeconds = 8;
constexpr float kFogDrift = 0.25f;
const Vec2 kBodySize{0.5f, 0.85f};

// The two poses that differ between the sorcerers; the "sorcerer_die" sprite is common to both.
struct Look {
    const char* sStand;
    const char* sWalk;
};
const Look kFogLook{"sorcerer1_stand_l", "sorcerer1_walk_l"};
const Look kWindLook{"sorcerer2_stand", "sorcerer2_walk"};

Clip NewClip(const std::string& sName, float fDuration, bool bLoop = false) {
    return std::make_shared<AnimationClip>(sName, fDuration, bLoop);
}

// Steps along while the code moves the root: walk and stand poses in turn with a bob, ending
// on the stand pose.
Clip WalkClip(const Look& look) {
    Clip c = NewClip("Sorcerer_walk", kAppearTime);
    int i = 0;
    // With 1.5 s and steps of 0.25 s this sets six keys, at 0 to 1.25. Even steps show the walk
    // pose raised by 0.04, odd ones the stand pose at height 0.
    for (float t = 0; t < kAppearTime; t += kStepSeconds, ++i) {
        c->SpriteKey(t, i % 2 == 0 ? look.sWalk : look.sStand, "Body")
            .PositionKey(t, {0, i % 2 == 0 ? kStepBob : 0, 0}, "Body");
    }
    // The loop stops short of the end, so this key closes the clip at exactly kAppearTime, with
    // the body back at height 0 for the stand clip, which sets no position.
    c->SpriteKey(kAppearTime, look.sStand, "Body").PositionKey(kAppearTime, {}, "Body");
    return c;
}

Clip StandClip() {
    Clip c = NewClip("Sorcerer_stand", kBreathSeconds, true);
    // The first and last scales are equal, so the loop has no jump; the fullest breath comes at
    // 0.8 s.
    c->ScaleKey(0, kOne, "Body")
        .ScaleKey(kBreathSeconds * 0.5f, {1.02f, 1.03f, 1}, "Body")
        .ScaleKey(kBreathSeconds, kOne, "Body");
    return c;
}

// Struck in its standing pose, it vanishes in a puff that swells and fades within the 1.2 s
// before the root is removed.
Clip DieClip(const Look& look) {
    // The last fade key sits at this time, so it must stay above 0.6 for the keys to remain in
    // order.
    const float end = Sorcerer::kDieSeconds;
    Clip c = NewClip("Sorcerer_die", end);
    // The sprite changes at 0.15 s, at the smallest scale, and the puff then swells until 0.5 s.
    // Alpha is held at 1 until 0.6 s, so with 1.2 s in all the fade takes the second half.
    c->SpriteKey(0, look.sStand, "Body")
        .SpriteKey(0.15f, "sorcerer_die", "Body")
        .ScaleKey(0, kOne, "Body")
        .ScaleKey(0.15f, {0.9f, 0.9f, 1}, "Body")
        .ScaleKey(0.5f, {1.15f, 1.15f, 1}, "Body")
        .AlphaKey(0, 1, "Body")
        .AlphaKey(0.6f, 1, "Body")
        .AlphaKey(end, 0, "Body");
    return c;
}

ControllerPtr SorcererController(const Look& look) {
    auto c = std::make_shared<AnimatorController>("Sorcerer");
    c->AddState("Sorcerer_walk", WalkClip(look));
    c->AddState("Sorcerer_stand", StandClip());
    c->AddState("Sorcerer_die", DieClip(look));
    // This is the only transition: nothing leads into "Sorcerer_die" or out of it, so it starts
    // only when code plays it and nothing follows it.
    c->AddTransition("Sorcerer_walk", "Sorcerer_stand").OnClipEnd();
    return c;
}

// The root with the animator, and the body: tag "Soldier", sprite, collider and behaviour T.
template <class T>
T* BuildSorcerer(Node& root, SoldierKind kind, const Look& look, const ControllerPtr& controller) {
    root.AddComponent<Animator>(controller);
    // The name must stay "Body", as the clips find this node by it.
    Node* body = Node::Create("Body", &root.transform);
    body->tag = Tags::kSoldier;
    auto* sprite = body->AddComponent<SpriteView>(Resources::LoadSprite(look.sWalk));
    sprite->sortingLayerID = SortingLayer::Default;
    sprite->sortingOrder = kOrderBody;
    body->AddComponent<BoxCollider>()->SetSize(kBodySize);
    T* sorcerer = body->AddComponent<T>();
    sorcerer->kind = kind;
    // Equal to the walk clip's length, so the walk-in and its animation end together.
    sorcerer->appearTime = kAppearTime;
    sorcerer->objSoldier = &root;
    sorcerer->prefabGem = GemTemplates::NormalGem();
    sorcerer->prefabGoldGem = GemTemplates::GoldGem();
    return sorcerer;
}

// The turning ring at the feet and the swirls that the wind carries off, hidden until cast.
Node* BuildMagic(Node& root) {
    Node* magic = Node::Create("MagicRing", &root.transform);
    Node* ground = Node::Create("Ground", &magic->transform);
    // Squashing and turning are split over two nodes so that the squash stays upright on screen
    // while the ring turns inside it.
    ground->transform.SetLocalPosition({0, kRingY, 0});
    ground->transform.SetLocalScale({1, kRingSquash, 1});
    Node* ring = Node::Create("Ring", &ground->transform);
    // At angle 0 the two scales cancel, 0.34 × 1 / 0.34 = 1, and the picture shows in its own
    // proportions. Once turned, it is stretched, rotated and then squashed, so an ellipse drawn
    // 0.34 times as high as wide keeps its outline.
    ring->transform.SetLocalScale({1, 1 / kRingSquash, 1});
    auto* sprite = ring->AddComponent<SpriteView>(Resources::LoadSprite("magicring"));
    sprite->sortingOrder = kOrderRing;
    ring->AddComponent<MagicRing>();

    // Placed under the magic node and not under the ground node, so the squash does not flatten
    // the swirls.
    Node* swirls = Node::Create("Swirls", &magic->transform);
    auto* system = swirls->AddComponent<ParticleSystem>();
    system->SetSprite("windswirl");
    system->sortingOrder = kOrderSwirls;
    // In world space, swirls already in the air do not move along with the sorcerer.
    system->space = ParticleSystem::ParticleSpace::World;
    system->shapeRadius = 0.3f;
    system->coneAngle = 30;
    // At 3 a second and 1.6 to 2.2 s of life, about five to seven swirls are in the air at a time.
    system->emitRate = 3;
    system->startLifetime = {1.6f, 2.2f};
    system->startSpeed = {0.4f, 0.8f};
    system->startSize = {0.3f, 0.5f};
    system->windResponse = 1;
    // Each swirl fades to nothing while it grows, so none pops out of view at the end of its life.
    system->colorOverLifeEnd = Color(1, 1, 1, 0);
    system->sizeOverLifeEnd = 1.6f;
    magic->SetActive(false);
    return magic;
}

// The keys name no child, so they act on the animator's own node, the cloud. Its drift is thus an
// offset from the fog's root, wherever that is placed.
ControllerPtr FogController() {
    auto c = std::make_shared<AnimatorController>("Fog");
    c->AddParameter("bDisappear", AnimatorController::ParameterType::Bool);
    Clip appear = NewClip("Fog_appear", kFogFadeIn);
    appear->AlphaKey(0, 0)
        .AlphaKey(kFogFadeIn, 1)
        .ScaleKey(0, {0.8f, 0.9f, 1})
        .ScaleKey(kFogFadeIn, kOne);
    Clip drift = NewClip("Fog_idle", kFogDriftSeconds, true);
    // The cloud reaches +0.25 at 2 s and -0.25 at 6 s and is back at 0 at 8 s. Each stretch
    // averages 0.125 units a second, and the equal ends hide the loop's seam.
    drift->PositionKey(0, {})
        .PositionKey(kFogDriftSeconds * 0.25f, {kFogDrift, 0.03f, 0})
        .PositionKey(kFogDriftSeconds * 0.75f, {-kFogDrift, -0.03f, 0})
        .PositionKey(kFogDriftSeconds, {});
    Clip vanish = NewClip("Fog_disappear", Fog::kDisappearSeconds);
    vanish->AlphaKey(0, 1)
        .AlphaKey(Fog::kDisappearSeconds, 0)
        .ScaleKey(0, kOne)
        .ScaleKey(Fog::kDisappearSeconds, {1.25f, 1.1f, 1});
    c->AddState("Fog_appear", appear);
    c->AddState("Fog_idle", drift);
    c->AddState("Fog_disappear", vanish);
    c->AddTransition("Fog_appear", "Fog_idle").OnClipEnd();
    // Leaving from any state lets the fog be dismissed while it is still fading in, without
    // waiting for the idle clip.
    c->AddAnyStateTransition("Fog_disappear").If("bDisappear");
    return c;
}

const Template kFog("fog", [](Node& root) {
    static const ControllerPtr controller = FogController();
    Node* cloud = Node::Create("Fog", &root.transform);
    auto* sprite = cloud->AddComponent<SpriteView>(Resources::LoadSprite("fog"));
    sprite->sortingLayerID = SortingLayer::Foreground;
    cloud->AddComponent<Animator>(controller);
    cloud->AddComponent<Fog>();
});

const Template kSorcererFog(std::string(EnemyNames::Of(SoldierKind::SorcererFog)), [](Node& root) {
    static const ControllerPtr controller = SorcererController(kFogLook);
    BuildSorcerer<SorcererFog>(root, SoldierKind::SorcererFog, kFogLook, controller)->prefabFog =
        &kFog;
});

const Template kSorcererWind(std::string(EnemyNames::Of(SoldierKind::SorcererWind)),
                             [](Node& root) {
                                 static const ControllerPtr controller =
                                     SorcererController(kWindLook);
                                 // The ring hangs under the sorcerer's root, beside the body, so
                                 // the body's bob, breathing and death scaling do not touch it.
                                 BuildSorcerer<SorcererWind>(root, SoldierKind::SorcererWind,
                                                             kWindLook, controller)
                                     ->objMagicRing = BuildMagic(root);
                             });
}  // namespace

const Template* SorcererTemplates::SorcererFogTemplate() {
    return &kSorcererFog;
}

const Template* SorcererTemplates::SorcererWindTemplate() {
    return &kSorcererWind;
}

// The same template that the fog sorcerer holds in prefabFog.
const Template* SorcererTemplates::FogTemplate() {
    return &kFog;
}
