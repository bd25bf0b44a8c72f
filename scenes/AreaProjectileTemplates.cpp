#include "scenes/AreaProjectileTemplates.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Resources.h"
#include "projectiles/Bomb.h"
#include "projectiles/Explosion.h"
#include "projectiles/PoisonBottle.h"
#include "projectiles/SnowBall.h"
#include "projectiles/Stone.h"
#include "scenes/ThrownTemplates.h"

namespace {
struct BurstLook {
    const char* sSprite;
    float fLifetime;
    float fStartScale;
    float fEndScale;
    float fHoldShare;
    bool bRemoveSelf;
};

// A burst effect drawn over the battle. The sprites are drawn at the size of the area they
// hurt (the explosion 2 units across for the bomb's radius 1, the gas 3 for the bottle's 1.5),
// so the end scale 1 shows the reach.
void BuildBurst(GameObject& root, const BurstLook& look) {
    auto* sprite = root.AddComponent<SpriteRenderer>(Resources::LoadSprite(look.sSprite));
    sprite->sortingLayerID = SortingLayer::Effects;
    auto* burst = root.AddComponent<Explosion>();
    burst->m_fLifetime = look.fLifetime;
    burst->m_fStartScale = look.fStartScale;
    burst->m_fEndScale = look.fEndScale;
    burst->m_fHoldShare = look.fHoldShare;
    burst->m_bRemoveSelf = look.bRemoveSelf;
}

// The bomb removes its explosion itself, when the burst has played.
const Template kExplosion("explosion", [](GameObject& root) {
    BuildBurst(root, {"explosion", Bomb::kExplosionSeconds, 0.3f, 1, 0.25f, false});
});
// The gas lingers a little over the bodies it poisoned.
const Template kGasCloud("gascloud", [](GameObject& root) {
    BuildBurst(root, {"gascloud", 2.5f, 0.4f, 1, 0.4f, true});
});
const Template kSnowBurst("snowburst", [](GameObject& root) {
    BuildBurst(root, {"snowburst", 0.6f, 0.5f, 1.2f, 0.2f, true});
});

const Template kStonePiece1("stone1",
                            [](GameObject& root) { ThrownTemplates::BuildPiece(root, "stone1"); });
const Template kStonePiece2("stone2",
                            [](GameObject& root) { ThrownTemplates::BuildPiece(root, "stone2"); });
const Template kStonePiece3("stone3",
                            [](GameObject& root) { ThrownTemplates::BuildPiece(root, "stone3"); });
}  // namespace

void BuildBombTemplate(GameObject& root) {
    ThrownTemplates::AddThrownBody(root, "bomb", "Ball", 1.5f);
    ThrownTemplates::AddCircleCollider(root, 0.16f);
    GameObject* fire = GameObject::Create("Fire", &root.transform);
    fire->transform.SetLocalPosition({0.08f, 0.2f, 0});
    auto* flame = fire->AddComponent<SpriteRenderer>(Resources::LoadSprite("bombflame"));
    flame->sortingOrder = ThrownTemplates::kSortingOrder + 1;
    auto* bomb = root.AddComponent<Bomb>();
    bomb->m_fire = fire;
    bomb->m_prefabExplosion = &kExplosion;
}

void BuildStoneTemplate(GameObject& root) {
    // Tagged like the other thrown objects, so it collects gems and the walls remove it.
    ThrownTemplates::AddThrownBody(root, "stone", "Ball", 2);
    ThrownTemplates::AddCircleCollider(root, 0.15f, true);
    auto* stone = root.AddComponent<Stone>();
    stone->m_prefabSegment1 = &kStonePiece1;
    stone->m_prefabSegment2 = &kStonePiece2;
    stone->m_prefabSegment3 = &kStonePiece3;
}

void BuildSnowBallTemplate(GameObject& root) {
    ThrownTemplates::AddThrownBody(root, "snowball", "SnowBall", 1);
    ThrownTemplates::AddCircleCollider(root, 0.14f);
    root.AddComponent<SnowBall>()->prefabSmoke = &kSnowBurst;
}

void BuildPoisonTemplate(GameObject& root) {
    ThrownTemplates::AddThrownBody(root, "poison", "Ball", 1);
    root.AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.3f});
    root.AddComponent<PoisonBottle>()->prefabSmoke = &kGasCloud;
}
