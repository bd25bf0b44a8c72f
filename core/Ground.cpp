/*
 * Sorts what lands by tag, then by kind: wood stays as debris and fades, a big ball crashes, other
 * balls and the king end in smoke, and a falling soldier goes together with its parent node.
 */
#include "core/Ground.h"

#include "core/King.h"
#include "core/SFXPlayer.h"
#include "core/ThrownObject.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"

CK_METHODS(Ground)

void Ground::OnContactBegin(const Contact& collision) {
    Node& other = *collision.node;
    if (other.HasTag(Tags::kBall)) {
        if (ThrownObject::Is(other, ThrownKind::Wood)) {
            // With the tag changed, a later contact matches neither branch here, so the fade is
            // started once.
            other.tag = Tags::kSegments;
            if (ThrownObject* wood = other.GetComponent<ThrownObject>())
                wood->FadeOut();
            return;
        }
        if (ThrownObject::Is(other, ThrownKind::BigBall)) {
            if (ThrownObject* bigBall = other.GetComponent<ThrownObject>())
                bigBall->Crash();
            Destroy(&other);
            return;
        }
        Spawn(prefabSmoke, other.transform.position());
        // The king must raise his grave before Destroy, as TurnToGrave reads his position; the
        // grave stands 1 above this node.
        if (other.name == "King")
            if (King* king = other.GetComponent<King>())
                king->TurnToGrave(transform().position().y + 1);
        Destroy(&other);
        if (SFXPlayer* sfx = SFXPlayer::Instance())
            sfx->PlaySound("ground");
    } else if (other.HasTag(Tags::kFallingSoldier)) {
        Spawn(prefabSmoke, other.transform.position());
        if (Transform* parent = other.transform.parent())
            Destroy(&parent->node());
    }
}
