/*
 * Defines the templates of the things thrown from the tower and the shared steps that assemble
 * them. A thrown object gets its tag, sprite and physics body from AddThrownBody, then a collider,
 * then its behaviour. BuildPiece makes the debris of a broken object; the soldiers' armour and
 * helmet pieces use it too. ByWeapon returns the templates in a fixed order.
 */
#include "scenes/ThrownTemplates.h"

#include "core/Segment.h"
#include "kinds/Tags.h"
#include "kinds/ThrownNames.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "projectiles/BigBall.h"
#include "projectiles/Wood.h"
#include "scenes/AreaProjectileTemplates.h"

namespace {
// Pieces vanish 2.2 s after the break, so they fade over the second before that.
constexpr float kPieceFadeEnd = BigBall::kPieceLifetime;

const Template kBigBallPiece1("bigball1",
                              [](Node& root) { ThrownTemplates::BuildPiece(root, "bigball1"); });
const Template kBigBallPiece2("bigball2",
                              [](Node& root) { ThrownTemplates::BuildPiece(root, "bigball2"); });
const Template kBigBallPiece3("bigball3",
                              [](Node& root) { ThrownTemplates::BuildPiece(root, "bigball3"); });

// Ball, big ball and wood carry the same tag, so code that checks only the tag treats them alike;
// mass (1, 3 and 2), collider and behaviour set them apart.
const Template kBall(std::string(ThrownNames::kBall), [](Node& root) {
    ThrownTemplates::AddThrownBody(root, "ball", Tags::kBall, 1);
    ThrownTemplates::AddCircleCollider(root, 0.14f);
    root.AddComponent<Ball>();
});

const Template kBigBall(std::string(ThrownNames::kBigBall), [](Node& root) {
    ThrownTemplates::AddThrownBody(root, "bigball", Tags::kBall, 3);
    ThrownTemplates::AddCircleCollider(root, 0.24f);
    auto* bigBall = root.AddComponent<BigBall>();
    // The big ball keeps pointers to the piece templates above, which last as long as the program.
    bigBall->m_prefabSegment1 = &kBigBallPiece1;
    bigBall->m_prefabSegment2 = &kBigBallPiece2;
    bigBall->m_prefabSegment3 = &kBigBallPiece3;
});

const Template kWood(std::string(ThrownNames::kWood), [](Node& root) {
    ThrownTemplates::AddThrownBody(root, "wood", Tags::kBall, 2);
    root.AddComponent<BoxCollider>()->SetSize({0.86f, 0.22f});
    root.AddComponent<Wood>();
});

const Template kBomb(std::string(ThrownNames::kBomb), BuildBombTemplate);
const Template kStone(std::string(ThrownNames::kStone), BuildStoneTemplate);
const Template kSnowBall(std::string(ThrownNames::kSnowBall), BuildSnowBallTemplate);
const Template kPoison(std::string(ThrownNames::kPoison), BuildPoisonTemplate);
}  // namespace

// Position tells the weapons apart, from the ball at 0 to the poison at 6, so reordering the list
// changes which template an index gives.
std::vector<const Template*> ThrownTemplates::ByWeapon() {
    return {&kBall, &kBigBall, &kWood, &kBomb, &kStone, &kSnowBall, &kPoison};
}

// Adds no collider, since the shape differs by weapon; the caller has to add one for the object to
// hit anything.
void ThrownTemplates::AddThrownBody(Node& root, const char* sSprite, std::string_view sTag,
                                    float fMass) {
    root.tag = sTag;
    auto* sprite = root.AddComponent<SpriteView>(Resources::LoadSprite(sSprite));
    sprite->sortingOrder = kSortingOrder;
    auto* body = root.AddComponent<Body>();
    body->SetMass(fMass);
    body->SetGravityScale(kGravityScale);
    body->SetSleepMode(SleepMode::NeverSleep);  // the stuck rule counts stays
}

void ThrownTemplates::AddCircleCollider(Node& root, float fRadius, bool bTrigger) {
    auto* circle = root.AddComponent<CircleCollider>();
    circle->SetRadius(fRadius);
    circle->SetIsTrigger(bTrigger);
}

void ThrownTemplates::BuildPiece(Node& root, const char* sSprite) {
    root.tag = Tags::kSegments;
    const Sprite* image = Resources::LoadSprite(sSprite);
    auto* sprite = root.AddComponent<SpriteView>(image);
    // In front while flying; the segment ground drops them back once they land.
    sprite->sortingLayerID = SortingLayer::Foreground;
    auto* body = root.AddComponent<Body>();
    body->SetMass(0.3f);
    body->SetGravityScale(kGravityScale);
    auto* box = root.AddComponent<BoxCollider>();
    // The box is 85% of the picture, so a piece of 0.4 by 0.2 collides as 0.34 by 0.17. If the
    // sprite is not found, a box of 0.2 by 0.2 stands in and the null pointer is not read.
    box->SetSize(image ? image->worldSize() * 0.85f : Vec2{0.2f, 0.2f});
    // The soldiers' pieces get this time as well, so a change to BigBall::kPieceLifetime also
    // moves the end of their fade.
    root.AddComponent<Segment>()->m_fadeOutTime = kPieceFadeEnd;
}
