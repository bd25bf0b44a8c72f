#include "scenes/BattlefieldBuilder.h"

#include "core/CameraShake.h"
#include "core/Fade.h"
#include "core/Ground.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "core/SegmentGround.h"
#include "core/Wall.h"
#include "core/WindSimulator.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/Tween.h"
#include "platform/motion/WindArea.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "scenes/GameSceneContext.h"
#include "scenes/GameScenes.h"
#include "scenes/ThrownTemplates.h"

namespace {
// The layout of the battlefield in world units (100 pixels per unit, camera size 5.68).
constexpr float kGroundTop = -4.6f;
constexpr float kTowerTop = 3.45f;
constexpr float kKingY = 3.62f;
constexpr float kFakeKingX = 0.9f;
constexpr float kWallX = 3.6f;
constexpr float kPuffSeconds = 0.6f;

// Sorting orders on the default layer, back to front.
constexpr int kOrderTower = 0;
constexpr int kOrderTowerTop = 1;
constexpr int kOrderTowerOil = 2;
constexpr int kOrderKing = 2;
constexpr int kOrderGrave = 4;
constexpr int kOrderIndicator = 5;
constexpr int kOrderGround = 10;

SpriteView* AddSprite(Node& obj, const char* sSprite, int iLayer, int iOrder) {
    auto* sprite = obj.AddComponent<SpriteView>(Resources::LoadSprite(sSprite));
    sprite->sortingLayerID = iLayer;
    sprite->sortingOrder = iOrder;
    return sprite;
}

Node* SpriteObject(const char* sName, const char* sSprite, Vec3 pos, int iLayer, int iOrder,
                   Transform* pParent = nullptr) {
    Node* obj = Node::Create(sName, pParent);
    obj->transform.SetPosition(pos);
    AddSprite(*obj, sSprite, iLayer, iOrder);
    return obj;
}

void SetAlpha(SpriteView& sprite, float fAlpha) {
    Color c = sprite.color();
    c.a = fAlpha;
    sprite.SetColor(c);
}

// A passing effect: the sprite swells from 0.6 to fScale while it fades, then removes itself.
void SwellAndFade(Node& root, const char* sSprite, float fScale, float fSeconds) {
    SpriteView* sprite = AddSprite(root, sSprite, SortingLayer::Effects, 0);
    root.transform.SetLocalScale({0.6f, 0.6f, 1});
    Tween::Scale(root.transform, fScale, fSeconds).SetEase(Ease::OutQuad);
    Tween::To([sprite] { return sprite->color().a; }, [sprite](float a) { SetAlpha(*sprite, a); },
              0, fSeconds, &root)
        .SetEase(Ease::InSine);
    Destroy(&root, fSeconds);
}

// The dust puff where something lands.
const Template kSmoke("smoke", [](Node& root) { SwellAndFade(root, "smoke", 1.2f, kPuffSeconds); });

// A tap before the next throw is ready: a ring around the launch indicator.
constexpr float kRingSeconds = 0.3f;
const Template kTapRing("tapring",
                        [](Node& root) { SwellAndFade(root, "tapring", 1.4f, kRingSeconds); });

void BuildScenery() {
    SpriteObject("Sky", "sky", {0, 0, 0}, SortingLayer::Background, 0);
    SpriteObject("Hills", "hills", {0, kGroundTop + 1.4f, 0}, SortingLayer::Background, 1);
}

// The stone ledges on the tower's face, as (centre, size): balls bounce off them, and each is
// drawn by its own collider's object, so what looks solid is solid at the angle it has. Their
// tops lean slightly outwards so a ball that lands on one rolls off instead of sitting there
// until the stuck rule clears it, which would hold up the next throw for seconds. They jut out
// from the tower's edges, beyond the soldiers' lanes: a ledge over a lane would shade the spots
// under it, where a soldier's gem would wait out of every throw's reach.
struct Ledge {
    const char* name;
    Vec2 centre, size;
};
constexpr float kLedgeTilt = 9.f;  // degrees
constexpr Ledge kLedges[] = {{"Ledge L1", {-2.18f, 1.11f}, {0.56f, 0.14f}},
                             {"Ledge R1", {2.18f, -0.93f}, {0.56f, 0.14f}}};

Fade* BuildTower() {
    Node* tower = SpriteObject("Tower", "tower", {0, kTowerTop - 4.05f, 0}, SortingLayer::Default,
                               kOrderTower);
    SpriteObject("Tower Top", "towertop", {0, kTowerTop, 0}, SortingLayer::Default, kOrderTowerTop,
                 &tower->transform);
    // The outer battlements catch balls thrown gently sideways.
    for (float side : {-1.f, 1.f}) {
        Node* merlon = Node::Create(side < 0 ? "Battlement L" : "Battlement R", &tower->transform);
        merlon->transform.SetPosition({side * 2.16f, kTowerTop + 0.11f, 0});
        merlon->AddComponent<BoxCollider>()->SetSize({0.4f, 0.18f});
    }
    for (const Ledge& l : kLedges) {
        Node* ledge = Node::Create(l.name, &tower->transform);
        ledge->transform.SetPosition({l.centre.x, l.centre.y, 0});
        ledge->transform.SetLocalEulerAngles({0, 0, l.centre.x < 0 ? kLedgeTilt : -kLedgeTilt});
        ledge->AddComponent<BoxCollider>()->SetSize(l.size);
        AddSprite(*ledge, "ledge", SortingLayer::Default, kOrderTowerTop);
    }

    Node* oil = SpriteObject("Tower Oil", "toweroil", {0, kTowerTop - 3.75f, 0},
                             SortingLayer::Default, kOrderTowerOil, &tower->transform);
    SetAlpha(*oil->GetComponent<SpriteView>(), 0);
    Fade* fade = oil->AddComponent<Fade>();
    oil->SetActive(false);
    return fade;
}

King* BuildKing() {
    Node* grave = SpriteObject("Grave", "grave", {0, kGroundTop + 0.4f, 0}, SortingLayer::Default,
                               kOrderGrave);
    grave->SetActive(false);

    Node* obj = SpriteObject("King", "king", {0, kKingY, 0}, SortingLayer::Default, kOrderKing);
    obj->tag = Tags::kBall;
    auto* body = obj->AddComponent<Body>();
    body->SetBodyType(BodyType::Static);
    body->SetMass(0.5f);
    body->SetGravityScale(ThrownTemplates::kGravityScale);
    auto* outline = obj->AddComponent<PolygonCollider>();
    outline->SetPoints({{-0.22f, -0.38f},
                        {0.17f, -0.38f},
                        {0.12f, 0.08f},
                        {0.08f, 0.3f},
                        {-0.08f, 0.3f},
                        {-0.13f, 0.08f}});
    outline->SetEnabled(false);
    King* king = obj->AddComponent<King>();
    king->m_grave = grave;
    return king;
}

std::vector<Ref<Node>> BuildFakeKings() {
    std::vector<Ref<Node>> fakes;
    for (float x : {-kFakeKingX, kFakeKingX}) {
        Node* fake = SpriteObject(x < 0 ? "Fake King L" : "Fake King R", "fakeking", {x, kKingY, 0},
                                  SortingLayer::Default, kOrderKing);
        SetAlpha(*fake->GetComponent<SpriteView>(), 0);
        fake->AddComponent<Fade>();
        fake->SetActive(false);
        fakes.push_back(fake);
    }
    return fakes;
}

Node* BuildLaunchIndicator() {
    Node* indicator = SpriteObject("Ball To Launch", MainGame::LaunchSpriteName(-1),
                                   {0.35f, 3.9f, 0}, SortingLayer::Default, kOrderIndicator);
    SpriteObject("Launch Ring", "launchring", {0.35f, 3.9f, 0}, SortingLayer::Default,
                 kOrderIndicator - 1, &indicator->transform);
    return indicator;
}

void BuildGroundAndWalls() {
    // The earth reaches 3.6 units down, past the bottom of the tallest phones' view.
    SpriteObject("Ground", "ground", {0, kGroundTop - 1.8f, 0}, SortingLayer::Default,
                 kOrderGround);
    Node* floor = Node::Create("Ground Defaut Layer");
    floor->transform.SetPosition({0, kGroundTop - 0.6f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({14, 1.2f});
    floor->AddComponent<Ground>()->prefabSmoke = &kSmoke;
    floor->AddComponent<SegmentGround>();

    for (float side : {-1.f, 1.f}) {
        Node* wall = Node::Create(side < 0 ? "Wall L" : "Wall R");
        wall->transform.SetPosition({side * kWallX, 0, 0});
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetSize({0.4f, 40});
        box->SetIsTrigger(true);
        wall->AddComponent<Wall>();
    }
}

// Petals drift down over the field; the wind area pushes them while the wind sorcerer casts.
WindSimulator* BuildWind() {
    Node* obj = Node::Create("Wind Simulator");
    Node* petals = Node::Create("Petals", &obj->transform);
    petals->transform.SetPosition({0, 6.2f, 0});
    auto* system = petals->AddComponent<ParticleSystem>();
    system->SetSprite("petal");
    system->playOnStart = false;
    system->space = ParticleSystem::ParticleSpace::World;
    system->sortingLayerID = SortingLayer::Foreground;
    system->shapeBox = {14, 0.2f};  // wider than the view, so a side wind keeps it full
    system->direction = {0, -1};
    system->coneAngle = 20;
    system->emitRate = 9;
    system->startLifetime = {10, 12};
    system->startSpeed = {1, 1.6f};
    system->gravityScale = 0.1f;
    system->startSize = {0.1f, 0.16f};
    system->startRotation = {0, 360};
    system->angularVelocity = {-90, 90};
    system->windResponse = 1;
    system->drag = 0.8f;

    Node* wind = Node::Create("Wind Zone", &obj->transform);
    auto* zone = wind->AddComponent<WindArea>();
    zone->windMain = 1.2f;
    zone->SetEnabled(false);

    auto* simulator = obj->AddComponent<WindSimulator>();
    simulator->m_petalSystem = system;
    simulator->m_windZone = zone;
    return simulator;
}
}  // namespace

void BattlefieldBuilder::Build(GameSceneContext& ctx) {
    ctx.gameCamera = GameScenes::BuildMainCamera();
    ctx.gameCamera->node().AddComponent<CameraShake>();
    BuildScenery();
    Fade* towerOil = BuildTower();
    ctx.king = BuildKing();
    std::vector<Ref<Node>> fakeKings = BuildFakeKings();
    Node* indicator = BuildLaunchIndicator();
    BuildGroundAndWalls();
    ctx.windSimulator = BuildWind();

    Node* obj = Node::Create("MainGame");
    auto* game = obj->AddComponent<MainGame>();
    game->prefabBall = ThrownTemplates::ByWeapon();
    game->gameCamera = ctx.gameCamera;
    game->king = ctx.king;
    game->windSimulator = ctx.windSimulator;
    game->towerOil = towerOil;
    game->lstFakeKings = std::move(fakeKings);
    game->ballToLaunch = indicator;
    game->prefabNotReady = &kTapRing;
    ctx.mainGame = game;
}
