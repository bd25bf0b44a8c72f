/*
 * Keeps a fresh record of the chasing soldier nearest the king, so that there is something to draw
 * once the king is ready to fall. At that point Update calls Begin, which puts a striker sprite
 * beside the king and notes the camera's resting state. From then on Update only advances m_fAge,
 * and AfterUpdate derives the zoom and the striker's fade from it.
 */
#include "ui/LossMoment.h"

#include <algorithm>
#include <cmath>

#include "core/King.h"
#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"

CK_METHODS(LossMoment)

namespace {
// The bodies that have a striking pose; anything else keeps the sprite it was last drawn with.
constexpr const char* kStrikers[] = {"soldier_", "fastsoldier_", "leapsoldier_"};
// The close-in looks a little below the king, so the striker and the tower top stay in view.
constexpr float kFocusBelowKing = 0.2f;
constexpr float kStrikerFadeSeconds = 0.4f;

float SmoothStep(float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The slope is 0 at both ends, so the camera starts and stops softly; 0.25 gives about 0.156.
    return t * t * (3 - 2 * t);
}

std::string StrikingPose(const std::string& sSprite) {
    // Searching back from position 0 tests only the start of the path, so a "fastsoldier_" path
    // does not match "soldier_" and becomes "fastsoldier_attack".
    for (const char* prefix : kStrikers)
        if (sSprite.rfind(prefix, 0) == 0)
            return std::string(prefix) + "attack";
    return sSprite;
}
}  // namespace

void LossMoment::Update() {
    const MainGame* game = MainGame::Instance();
    if (!game || !game->king)
        return;
    if (m_fAge >= 0) {
        m_fAge += Time::deltaTime;
        return;
    }
    // Tested before the game-over return below, so the moment still begins if the match already
    // counts as over.
    if (game->king->IsReadyToFall()) {
        Begin();
        return;
    }
    if (!game->IsGameStart() || game->IsGameOver())
        return;
    // Remember who is about to strike: the soldier walking the top nearest the target.
    const float kx = game->GetKingTargetPosX();
    float best = 1e9f;
    // Cleared each frame, so a soldier that has stopped chasing is not remembered.
    m_nearest.bValid = false;
    Engine::Current().ForEach<Soldier>([&](const Soldier* s) {
        if (s->Action() != SoldierAction::ChaseTheKing || !s->objSoldier)
            return;
        const SpriteView* body = s->node().GetComponent<SpriteView>();
        const float d = std::fabs(s->objSoldier->transform.position().x - kx);
        if (!body || !body->sprite() || d >= best)
            return;
        best = d;
        // Held as plain values, not as a reference to the soldier, so the record stays usable
        // after the soldier is gone.
        m_nearest = {body->sprite()->path(),
                     s->node().transform.position(),
                     body->flipX,
                     body->sortingLayerID,
                     body->sortingOrder,
                     true};
    });
}

void LossMoment::Begin() {
    // An age of 0 makes later updates take the timing branch, so Begin runs once and m_nearest
    // stays frozen.
    m_fAge = 0;
    const MainGame* game = MainGame::Instance();
    const Vec3 kingAt = game->king->node().transform.position();
    if (m_nearest.bValid) {
        Node* striker = Node::Create("Striker");
        const float side = m_nearest.position.x < kingAt.x ? -1.f : 1.f;
        striker->transform.SetPosition(
            {kingAt.x + side * kStrikerGap, m_nearest.position.y, m_nearest.position.z});
        auto* sprite = striker->AddComponent<SpriteView>(
            Resources::LoadSprite(StrikingPose(m_nearest.sSprite)));
        sprite->flipX = m_nearest.bFlip;
        sprite->sortingLayerID = m_nearest.iLayer;
        sprite->sortingOrder = m_nearest.iOrder + 1;
        m_striker = striker;
    }
    if (Camera* camera = Camera::main()) {
        m_camera = camera;
        m_fRestSize = camera->size;
        m_rest = camera->node().transform.position();
        // The focus keeps the camera's own z, so the move is only across the picture.
        m_focus = {kingAt.x, kingAt.y - kFocusBelowKing, m_rest.z};
    }
}

void LossMoment::AfterUpdate() {
    if (m_fAge < 0)
        return;
    // In while the king is struck and fades, back out as he topples.
    const float fallAt = King::kFallDelay;
    const float in = SmoothStep(m_fAge / kZoomInSeconds);
    const float out = SmoothStep((m_fAge - fallAt) / kZoomOutSeconds);
    // At 0.8 seconds, if the fall has not begun, in is 0.5 and out is 0, so close is 0.5 and the
    // view shrinks to 0.8 of its resting size.
    const float close = in * (1 - out);
    if (Camera* camera = m_camera.get()) {
        // Worked out from the resting values, not the current ones, so nothing builds up over
        // frames and a close of 0 restores them.
        camera->size = m_fRestSize * (1 - (1 - kZoomShare) * close);
        camera->node().transform.SetPosition(m_rest + (m_focus - m_rest) * close);
    }
    if (Node* striker = m_striker.get()) {
        auto* sprite = striker->GetComponent<SpriteView>();
        const float fade = std::clamp((m_fAge - fallAt) / kStrikerFadeSeconds, 0.f, 1.f);
        if (sprite) {
            Color c = sprite->color();
            c.a = 1 - fade;
            sprite->SetColor(c);
        }
        if (fade >= 1)
            Destroy(striker);
    }
    // Comes after the camera is written, so the frame in which out reaches 1 still puts it back at
    // rest.
    if (out >= 1)
        m_camera = nullptr;  // back at rest: the camera is left alone from now on
}
