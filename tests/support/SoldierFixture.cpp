/*
 * Brings soldiers to a chosen stage of their attack by spawning them from the real templates and
 * ticking the engine until their own action changes. Walking starts from Climbing, which starts
 * from Spawn, and both wait through RunUntil. Touch needs no collision in the physics: it hands
 * the soldier a contact directly.
 */
#include "tests/support/SoldierFixture.h"
#include "tests/support/ThrownStandIn.h"

#include <cmath>

#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "scenes/EnemiesBuilder.h"
#include "scenes/SoldierTemplates.h"

SoldierFixture::SoldierFixture(bool bStartMatch) : match(MatchFixture::Options{bStartMatch}) {
    EnemiesBuilder::Build(match.ctx);
}

SoldierManager& SoldierFixture::manager() const {
    return *match.ctx.soldierManager;
}

Soldier& SoldierFixture::Spawn(SoldierKind kind, float x) {
    const Template* tmpl = SoldierTemplates::ByKind()[static_cast<size_t>(kind)];
    Node* root = tmpl->Spawn({x, -Camera::main()->size, 0});
    return *root->FindInChildren<Soldier>();
}

Soldier& SoldierFixture::Climbing(SoldierKind kind, Vec2 pos) {
    Soldier& soldier = Spawn(kind, pos.x);
    RunUntil([&] { return soldier.Action() == SoldierAction::Climb; });
    // The root is what gets moved, and Y reads its height from that same node.
    RootOf(soldier).transform.SetPosition({pos.x, pos.y, 0});
    return soldier;
}

Soldier& SoldierFixture::Walking(SoldierKind kind, float x) {
    // Starting 0.01 under the jump height leaves only the end of the climb to run before the
    // soldier goes over by itself.
    Soldier& soldier = Climbing(kind, {x, Soldier::kJumpY - 0.01f});
    RunUntil([&] { return soldier.Action() == SoldierAction::ChaseTheKing; });
    return soldier;
}

bool SoldierFixture::RunUntil(const std::function<bool()>& done, float fSeconds) {
    // Rounded so that float error cannot drop a frame: the default 5 s gives 300.
    const int frames = static_cast<int>(std::lround(fSeconds / TestEngine::kFrame));
    for (int i = 0; i < frames && !done(); ++i)
        t().Frames(1);
    // Asked once more, so a condition first met by the last frame still counts.
    return done();
}

void SoldierFixture::Touch(Soldier& soldier, ThrownKind kind, Vec2 pos) {
    Node* other = ThrownStandIn::Make(kind, pos);
    Contact collision;
    collision.node = other;
    soldier.OnContactBegin(collision);
    Destroy(other);
}

void SoldierFixture::Touch(Soldier& soldier, const std::string& sName, const std::string& sTag,
                           Vec2 pos) {
    Node* other = Node::Create(sName);
    other->tag = sTag;
    other->transform.SetPosition({pos.x, pos.y, 0});
    Contact collision;
    collision.node = other;
    soldier.OnContactBegin(collision);
    Destroy(other);
}

Node& SoldierFixture::RootOf(const Soldier& soldier) {
    return *soldier.objSoldier.get();
}

float SoldierFixture::Y(const Soldier& soldier) {
    return RootOf(soldier).transform.position().y;
}
