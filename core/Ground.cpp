#include "core/Ground.h"

#include "core/King.h"
#include "core/SFXPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"
#include "projectiles/BigBall.h"
#include "projectiles/Wood.h"

CK_METHODS(Ground)

void Ground::OnContactBegin(const Contact& collision) {
    Node& other = *collision.node;
    if (other.HasTag("Ball")) {
        if (other.name == "wood(Clone)") {
            other.tag = "Segments";
            if (Wood* wood = other.GetComponent<Wood>())
                wood->FadeOut();
            return;
        }
        if (other.name == "bigball(Clone)") {
            if (BigBall* bigBall = other.GetComponent<BigBall>())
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
    } else if (other.HasTag("FallingSoldier")) {
        Spawn(prefabSmoke, other.transform.position());
        if (Transform* parent = other.transform.parent())
            Destroy(&parent->node());
    }
}
