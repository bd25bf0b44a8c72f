/*
 * Defines one template for each kind of climbing soldier, plus the smoke puff and the broken
 * pieces they refer to. Each soldier template runs BuildSoldier, which puts a body with sprite,
 * outline, animator and behaviour under the given root, and then adds that kind's armour or helmet
 * as overlays. A Look supplies the sprite prefix and timing both to the animator controllers and
 * to the behaviour's fields, so the two agree. Controllers are function-level statics, created
 * when a builder first needs them and shared by later soldiers. ByKind hands out the templates in
 * a fixed order.
 */
#include "scenes/SoldierTemplates.h"

#include <memory>
#include <string>

#include "enemies/Soldier.h"
#include "enemies/SoldierArmoered.h"
#include "enemies/SoldierFullArmored.h"
#include "enemies/SoldierHeavyHelmet.h"
#include "enemies/SoldierLeap.h"
#include "kinds/EnemyNames.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/motion/Animator.h"
#include "platform/motion/AnimatorController.h"
#include "platform/motion/Tween.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "scenes/GemTemplates.h"
#include "scenes/SoldierAnimations.h"
#include "scenes/ThrownTemplates.h"

namespace {
using SoldierAnimations::Look;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Climbing soldiers draw over the tower and its oil; the overlays over the body.
constexpr int kOrderClimbing = 3;
// One above the body's order within the same sorting layer, so armour and helmets cover the
// soldier.
constexpr int kOrderOverlay = 4;
constexpr float kFightPuffSeconds = 0.5f;

// The fields are prefix, rise, speed, stroke, rest and leap. A stroke of 0.5 s and a rest of 1.1 s
// start a new stroke every 1.6 s; the runner below does so every 0.4 + 0.5 = 0.9 s.
const Look kPlainLook{"soldier", 1.0f, 0.95f, 0.5f, 1.1f, false};
// The runner: a quicker rise, quicker strokes, shorter pauses.
const Look kFastLook{"fastsoldier", 0.7f, 1.5f, 0.4f, 0.5f, false};
// Same timing as the plain soldier; only the sprites and the leap clip differ.
const Look kLeapLook{"leapsoldier", 1.0f, 0.95f, 0.5f, 1.1f, true};

// The body's outline in every pose: head (radius 0.1 at 0.21 up), shoulders, hips and feet.
const std::vector<Vec2> kOutline{{-0.13f, -0.33f}, {0.13f, -0.33f}, {0.15f, 0.08f},
                                 {0.1f, 0.31f},    {-0.1f, 0.31f},  {-0.15f, 0.08f}};

// Shared by every animator of a kind, built on first use.
const ControllerPtr& PlainBody() {
    // Four kinds share this controller: normal, armoured, full-armoured and heavy helmet. A change
    // to kPlainLook therefore reaches all of them and their overlays.
    static const ControllerPtr c = SoldierAnimations::BodyAnimations(kPlainLook);
    return c;
}

// The dust cloud where a soldier reaches the king: it bursts and fades.
const Template kFightSmoke("fightsmoke", [](Node& root) {
    auto* sprite = root.AddComponent<SpriteView>(Resources::LoadSprite("smoke"));
    sprite->sortingLayerID = SortingLayer::Effects;
    root.transform.SetLocalScale({0.8f, 0.8f, 1});
    Tween::Scale(root.transform, 1.5f, kFightPuffSeconds).SetEase(Ease::OutQuad);
    // Reads the current colour back and replaces only its alpha, so the sprite's tint is kept
    // while it fades to 0. The ease starts slowly, which keeps the cloud visible during its quick
    // first swelling.
    Tween::To([sprite] { return sprite->color().a; },
              [sprite](float a) {
                  Color c = sprite->color();
                  c.a = a;
                  sprite->SetColor(c);
              },
              0, kFightPuffSeconds, &root)
        .SetEase(Ease::InSine);
    // The delay equals the length of both tweens, so the node goes just as it has turned fully
    // transparent.
    Destroy(&root, kFightPuffSeconds);
});

// A piece knocked off an armour or helmet: it flies, fades and is removed by its soldier.
Template Piece(const char* sSprite) {
    // The lambda keeps the bare pointer and uses it whenever a piece is built, so sSprite must
    // outlive the template; the string literals below do. The sprite's name doubles as the
    // template's name.
    return Template(sSprite, [sSprite](Node& root) { ThrownTemplates::BuildPiece(root, sSprite); });
}
const Template kArmorPiece1 = Piece("armorpiece1");
const Template kArmorPiece2 = Piece("armorpiece2");
const Template kArmorPiece3 = Piece("armorpiece3");
const Template kHelmetPiece1 = Piece("helmetpiece1");
const Template kHelmetPiece2 = Piece("helmetpiece2");
const Template kHeavyPiece1 = Piece("heavyhelmetpiece1");
const Template kHeavyPiece2 = Piece("heavyhelmetpiece2");
const Template kHeavyPiece3 = Piece("heavyhelmetpiece3");
const Template kHeavyPiece4 = Piece("heavyhelmetpiece4");

// The root the logic moves, with the body under it: tag "Soldier", sprite, outline (off until
// the first stroke), animator and the soldier behaviour T.
template <class T>
T* BuildSoldier(Node& root, SoldierKind kind, const Look& look, const ControllerPtr& controller) {
    // Keeping the body apart from the root lets clips pose the one while code moves the other,
    // without both writing to the same transform.
    Node* body = Node::Create("Body", &root.transform);
    body->tag = Tags::kSoldier;
    // The first picture is the kind's rising sprite, for example "fastsoldier_rise" for the
    // runner.
    auto* sprite =
        body->AddComponent<SpriteView>(Resources::LoadSprite(std::string(look.sPrefix) + "_rise"));
    sprite->sortingLayerID = SortingLayer::Default;
    sprite->sortingOrder = kOrderClimbing;
    auto* outline = body->AddComponent<PolygonCollider>();
    outline->SetPoints(kOutline);
    outline->SetEnabled(false);
    body->AddComponent<Animator>(controller);
    // The fields below are filled after AddComponent returns, so T's constructor cannot rely on
    // them.
    T* soldier = body->AddComponent<T>();
    soldier->kind = kind;
    soldier->appearTime = look.fAppearTime;
    // The behaviour sits on the body, so it needs this pointer to reach the root.
    soldier->objSoldier = &root;
    soldier->prefabSmoke = &kFightSmoke;
    soldier->prefabGem = GemTemplates::NormalGem();
    soldier->prefabGoldGem = GemTemplates::GoldGem();
    soldier->velocity = look.fVelocity;
    return soldier;
}

// An overlay on the body, drawn over it with the same canvas and pivot.
Node* AddOverlay(Soldier& soldier, const char* sName, const char* sSprite,
                 const ControllerPtr& controller) {
    // The soldier component sits on the body, so this parents the overlay to the body and not to
    // the root. An overlay gets no collider of its own; the body's outline is the only one built
    // here.
    Node* overlay = Node::Create(sName, &soldier.transform());
    auto* sprite = overlay->AddComponent<SpriteView>(Resources::LoadSprite(sSprite));
    sprite->sortingLayerID = SortingLayer::Default;
    sprite->sortingOrder = kOrderOverlay;
    overlay->AddComponent<Animator>(controller);
    return overlay;
}

// T can be any soldier class with these member names, which lets SoldierArmoered and
// SoldierFullArmored share the code. Both drop the same three pieces, whatever sPrefix shows on
// the body.
template <class T>
void AddArmor(T& soldier, const char* sPrefix, const ControllerPtr& controller) {
    // The joined name, such as "fullarmor_climb", is a temporary that lives until this statement
    // ends, long enough for AddOverlay to load the sprite.
    soldier.m_armor =
        AddOverlay(soldier, "Armor", (std::string(sPrefix) + "_climb").c_str(), controller);
    soldier.m_prefabArmorSeg1 = &kArmorPiece1;
    soldier.m_prefabArmorSeg2 = &kArmorPiece2;
    soldier.m_prefabArmorSeg3 = &kArmorPiece3;
}

const Template kNormal(std::string(EnemyNames::Of(SoldierKind::Normal)), [](Node& root) {
    BuildSoldier<Soldier>(root, SoldierKind::Normal, kPlainLook, PlainBody());
});

const Template kArmored(std::string(EnemyNames::Of(SoldierKind::Armored)), [](Node& root) {
    // Cut to the same Look as the body below, which keeps the armour's sprite changes in step with
    // the strokes. A kind given another Look needs overlays made from it too.
    static const ControllerPtr armor = SoldierAnimations::Armor("armor", kPlainLook);
    auto* soldier =
        BuildSoldier<SoldierArmoered>(root, SoldierKind::Armored, kPlainLook, PlainBody());
    AddArmor(*soldier, "armor", armor);
});

const Template kFullArmored(std::string(EnemyNames::Of(SoldierKind::FullArmored)), [](Node& root) {
    static const ControllerPtr armor = SoldierAnimations::Armor("fullarmor", kPlainLook);
    static const ControllerPtr helmet = SoldierAnimations::Helmet(kPlainLook);
    auto* soldier =
        BuildSoldier<SoldierFullArmored>(root, SoldierKind::FullArmored, kPlainLook, PlainBody());
    AddArmor(*soldier, "fullarmor", armor);
    soldier->m_helmet = AddOverlay(*soldier, "Helmet", "helmet_climb", helmet);
    soldier->m_prefabHelmetSeg1 = &kHelmetPiece1;
    soldier->m_prefabHelmetSeg2 = &kHelmetPiece2;
});

const Template kHeavyHelmet(std::string(EnemyNames::Of(SoldierKind::HeavyHelmet)), [](Node& root) {
    static const ControllerPtr helmet = SoldierAnimations::HeavyHelmet(kPlainLook);
    auto* soldier =
        BuildSoldier<SoldierHeavyHelmet>(root, SoldierKind::HeavyHelmet, kPlainLook, PlainBody());
    // The sprite has no "_climb" ending because this helmet's clips leave its picture alone.
    soldier->m_helmet = AddOverlay(*soldier, "Helmet", "heavyhelmet", helmet);
    soldier->m_prefabHelmetSeg1 = &kHeavyPiece1;
    soldier->m_prefabHelmetSeg2 = &kHeavyPiece2;
    soldier->m_prefabHelmetSeg3 = &kHeavyPiece3;
    soldier->m_prefabHelmetSeg4 = &kHeavyPiece4;
});

const Template kFast(std::string(EnemyNames::Of(SoldierKind::Fast)), [](Node& root) {
    // Has its own controller because the sprites and timing differ from the plain body's.
    static const ControllerPtr body = SoldierAnimations::BodyAnimations(kFastLook);
    BuildSoldier<Soldier>(root, SoldierKind::Fast, kFastLook, body);
});

const Template kLeap(std::string(EnemyNames::Of(SoldierKind::Leap)), [](Node& root) {
    static const ControllerPtr body = SoldierAnimations::BodyAnimations(kLeapLook);
    BuildSoldier<SoldierLeap>(root, SoldierKind::Leap, kLeapLook, body);
});
}  // namespace

// The position in this list is the SoldierKind value, so a new kind must be inserted at its enum
// position. The pointers refer to objects of this file that last for the whole program; callers do
// not own them.
std::vector<const Template*> SoldierTemplates::ByKind() {
    return {&kNormal, &kArmored, &kFullArmored, &kHeavyHelmet, &kFast, &kLeap};
}
