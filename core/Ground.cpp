#include "core/Ground.h"

#include "core/King.h"
#include "core/SFXPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collision2D.h"
#include "projectiles/BigBall.h"
#include "projectiles/Wood.h"

CK_METHODS(Ground)

void Ground::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject& other = *collision.gameObject;
    if (other.CompareTag("Ball")) {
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
        Instantiate(prefabSmoke, other.transform.position());
        if (other.name == "King")
            if (King* king = other.GetComponent<King>())
                king->TurnToGrave(transform().position().y + 1);
        Destroy(&other);
        if (SFXPlayer* sfx = SFXPlayer::Instance())
            sfx->PlaySound("ground");
    } else if (other.CompareTag("FallingSoldier")) {
        Instantiate(prefabSmoke, other.transform.position());
        if (Transform* parent = other.transform.parent())
            Destroy(&parent->gameObject());
    }
}
