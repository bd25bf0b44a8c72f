/*
 * Replaces the snowball with its burst effect on the first contact that counts.
 */
#include "projectiles/SnowBall.h"

#include "core/SFXPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"

CK_METHODS(SnowBall)

void SnowBall::OnContactBegin(const Contact& collision) {
    const Node& other = *collision.node;
    // Contacts that arrive after Destroy are ignored, so one ball leaves one burst.
    if (other.HasTag("SnowBall") || other.HasTag("Ball") || node().IsDestroying())
        return;
    Spawn(prefabSmoke, transform().position());
    Destroy(&node());
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("snowball");
}
