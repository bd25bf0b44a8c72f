/*
 * A contact that counts leaves a burst where the ball is, then removes the ball.
 */
#include "projectiles/SnowBall.h"

#include "core/SFXPlayer.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"

CK_METHODS(SnowBall)

void SnowBall::OnContactBegin(const Contact& collision) {
    const Node& other = *collision.node;
    // The destroying test ignores further contacts once removal is requested, so one ball bursts
    // once.
    if (other.HasTag(Tags::kSnowBall) || other.HasTag(Tags::kBall) || node().IsDestroying())
        return;
    Spawn(prefabSmoke, transform().position());
    Destroy(&node());
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("snowball");
}
