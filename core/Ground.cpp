#include "core/Ground.h"

#include "core/King.h"
#include "core/SFXPlayer.h"
#include "core/ThrownObject.h"
#include "kinds/Tags.h"
#include "kinds/ThrownNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"

CK_METHODS(Ground)

void Ground::OnContactBegin(const Contact& collision) {
    Node& other = *collision.node;
    if (other.HasTag(Tags::kBall)) {
        if (Template::IsSpawnOf(other.name, ThrownNames::kWood)) {
            other.tag = Tags::kSegments;
            if (ThrownObject* wood = other.GetComponent<ThrownObject>())
                wood->FadeOut();
            return;
        }
        if (Template::IsSpawnOf(other.name, ThrownNames::kBigBall)) {
            if (ThrownObject* bigBall = other.GetComponent<ThrownObject>())
                bigBall->Crash();
            Destroy(&other);
            return;
        }
        Spawn(prefabSmoke, other.transform.position());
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
