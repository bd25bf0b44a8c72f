/*
 * Defines the two gem templates and the effects that go with them. Both gems come from one builder
 * and differ in sprite and experience value, while the glint's controller and the burst template
 * are shared. The builder hangs a child with the Gem component under the template's root, and the
 * glint under that child. Gem is given pointers to the root and to the burst.
 */
#include "scenes/GemTemplates.h"

#include <cmath>
#include <memory>

#include "core/Gem.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "platform/motion/AnimatorController.h"
#include "platform/motion/Tween.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"

namespace {
// In front of the climbing soldiers, behind the thrown objects.
constexpr int kOrderGem = 5;
constexpr float kTouchRadius = 0.16f;

// A glint that twinkles on the gem's corner once it has faded in.
std::shared_ptr<const AnimatorController> SparkController() {
    // Built on the first call and then shared by every glint, so it is const: a change would show
    // on all of them.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("gemspark");
        auto wait = std::make_shared<AnimationClip>("wait", 1.0f);
        wait->AlphaKey(0, 0);
        // Loops every 1.6 seconds, but the last keys are at 0.5, so each glint is followed by 1.1
        // seconds of darkness.
        auto twinkle = std::make_shared<AnimationClip>("twinkle", 1.6f, true);
        twinkle->AlphaKey(0, 0)
            .AlphaKey(0.2f, 1)
            .AlphaKey(0.5f, 0)
            .ScaleKey(0, {0.4f, 0.4f, 1})
            .ScaleKey(0.2f, {1.1f, 1.1f, 1})
            .ScaleKey(0.5f, {0.4f, 0.4f, 1})
            .RotationKey(0, 0)
            .RotationKey(0.5f, 90);
        c->AddState("Wait", wait);
        c->AddState("Twinkle", twinkle);
        // Wait does not loop, so its end at 1 second hands over to Twinkle, which has no way back.
        c->AddTransition("Wait", "Twinkle").OnClipEnd();
        return c;
    }();
    return controller;
}

// A gem reaching the king bursts into sparks that fly out in a ring and fade.
constexpr int kBurstSparks = 8;
constexpr float kBurstSeconds = 0.45f, kBurstReach = 0.55f;
const Template kGemBurst("gemburst", [](Node& root) {
    for (int i = 0; i < kBurstSparks; ++i) {
        Node* spark = Node::Create("Spark", &root.transform);
        auto* sprite = spark->AddComponent<SpriteView>(Resources::LoadSprite("gemburst"));
        sprite->sortingLayerID = SortingLayer::Effects;
        // Spreads the sparks evenly over a full turn: 8 sparks stand 45 degrees apart, so i = 2
        // points straight up, with cosine about 0 and sine 1.
        const float a = 6.2831853f * static_cast<float>(i) / kBurstSparks;
        Tween::MoveX(spark->transform, kBurstReach * std::cos(a), kBurstSeconds)
            .SetEase(Ease::OutQuad);
        Tween::To([spark] { return spark->transform.localPosition().y; },
                  [spark](float y) {
                      // Reads the position afresh and replaces y alone, so the x tween running at
                      // the same time is not undone.
                      Vec3 p = spark->transform.localPosition();
                      p.y = y;
                      spark->transform.SetLocalPosition(p);
                  },
                  kBurstReach * std::sin(a), kBurstSeconds, spark)
            .SetEase(Ease::OutQuad);
        Tween::To([sprite] { return sprite->color().a; },
                  [sprite](float v) {
                      Color c = sprite->color();
                      c.a = v;
                      sprite->SetColor(c);
                  },
                  0, kBurstSeconds, spark)
            .SetEase(Ease::InQuad);
    }
    // The sparks are children of the root and go with it, just as their tweens run out.
    Destroy(&root, kBurstSeconds);
});

// The root turns while the gem waits; the child carries the sprite, the touch area and Gem.
void BuildGem(Node& root, const char* sSprite, int iExp) {
    Node* body = Node::Create("Gem", &root.transform);
    auto* sprite = body->AddComponent<SpriteView>(Resources::LoadSprite(sSprite));
    sprite->sortingLayerID = SortingLayer::Default;
    sprite->sortingOrder = kOrderGem;
    sprite->SetColor({1, 1, 1, 0});
    auto* touch = body->AddComponent<CircleCollider>();
    touch->SetRadius(kTouchRadius);
    // A trigger reports the touch without deflecting the object that passes through.
    touch->SetIsTrigger(true);
    Gem* gem = body->AddComponent<Gem>();
    // Gem sits on the child, so it needs this pointer to reach the whole gem.
    gem->objGem = &root;
    gem->prefabBurst = &kGemBurst;
    gem->exp = iExp;

    Node* spark = Node::Create("Spark", &body->transform);
    spark->transform.SetLocalPosition({0.09f, 0.08f, 0});
    auto* glint = spark->AddComponent<SpriteView>(Resources::LoadSprite("gemspark"));
    glint->sortingLayerID = SortingLayer::Default;
    glint->sortingOrder = kOrderGem + 1;
    // Starts clear, like the gem itself, and from then on the animator's alpha keys drive it.
    glint->SetColor({1, 1, 1, 0});
    spark->AddComponent<Animator>(SparkController());
}

const Template kGem("gem", [](Node& root) { BuildGem(root, "gem", GemTemplates::kGemExp); });
const Template kGoldGem("goldgem",
                        [](Node& root) { BuildGem(root, "goldgem", GemTemplates::kGoldGemExp); });
}  // namespace

const Template* GemTemplates::NormalGem() {
    return &kGem;
}

const Template* GemTemplates::GoldGem() {
    return &kGoldGem;
}
