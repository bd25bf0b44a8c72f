#include "scenes/AreaProjectileTemplates.h"

#include "kinds/Tags.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"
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
void BuildBurst(Node& root, const BurstLook& look) {
    auto* sprite = root.AddComponent<SpriteView>(Resources::LoadSprite(look.sSprite));
    sprite->sortingLayerID = SortingLayer::Effects;
    auto* burst = root.AddComponent<Explosion>();
    burst->m_fLifetime = look.fLifetime;
    burst->m_fStartScale = look.fStartScale;
    burst->m_fEndScale = look.fEndScale;
    burst->m_fHoldShare = look.fHoldShare;
    burst->m_bRemoveSelf = look.bRemoveSelf;
}

// The bomb removes its explosion itself, when the burst has played.
const Template kExplosion("explosion", [](Node& root) {
    BuildBurst(root, {"explosion", Bomb::kExplosionSeconds, 0.3f, 1, 0.25f, false});
});
// The gas lingers a little over the bodies it poisoned.
const Template kGasCloud("gascloud", [](Node& root) {
    BuildBurst(root, {"gascloud", 2.5f, 0.4f, 1, 0.4f, true});
});
const Template kSnowBurst("snowburst", [](Node& root) {
    BuildBurst(root, {"snowburst", 0.6f, 0.5f, 1.2f, 0.2f, true});
});

const Template kStonePiece1("stone1",
                            [](Node& root) { ThrownTemplates::BuildPiece(root, "stone1"); });
const Template kStonePiece2("stone2",
                            [](Node& root) { ThrownTemplates::BuildPiece(root, "stone2"); });
const Template kStonePiece3("stone3",
                            [](Node& root) { ThrownTemplates::BuildPiece(root, "stone3"); });
}  // namespace

void BuildBombTemplate(Node& root) {
    ThrownTemplates::AddThrownBody(root, "bomb", Tags::kBall, 1.5f);
    ThrownTemplates::AddCircleCollider(root, 0.16f);
    Node* fire = Node::Create("Fire", &root.transform);
    fire->transform.SetLocalPosition({0.08f, 0.2f, 0});
    auto* flame = fire->AddComponent<SpriteView>(Resources::LoadSprite("bombflame"));
    flame->sortingOrder = ThrownTemplates::kSortingOrder + 1;
    auto* bomb = root.AddComponent<Bomb>();
    bomb->m_fire = fire;
    bomb->m_prefabExplosion = &kExplosion;
}

void BuildStoneTemplate(Node& root) {
    // Tagged like the other thrown objects, so it collects gems and the walls remove it.
    ThrownTemplates::AddThrownBody(root, "stone", Tags::kBall, 2);
    ThrownTemplates::AddCircleCollider(root, 0.15f, true);
    auto* stone = root.AddComponent<Stone>();
    stone->m_prefabSegment1 = &kStonePiece1;
    stone->m_prefabSegment2 = &kStonePiece2;
    stone->m_prefabSegment3 = &kStonePiece3;
}

void BuildSnowBallTemplate(Node& root) {
    ThrownTemplates::AddThrownBody(root, "snowball", Tags::kSnowBall, 1);
    ThrownTemplates::AddCircleCollider(root, 0.14f);
    root.AddComponent<SnowBall>()->prefabSmoke = &kSnowBurst;
}

void BuildPoisonTemplate(Node& root) {
    ThrownTemplates::AddThrownBody(root, "poison", Tags::kBall, 1);
    root.AddComponent<BoxCollider>()->SetSize({0.2f, 0.3f});
    root.AddComponent<PoisonBottle>()->prefabSmoke = &kGasCloud;
}
