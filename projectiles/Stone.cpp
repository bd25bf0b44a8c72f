#include "projectiles/Stone.h"

#include "core/SFXPlayer.h"
#include "enemies/Soldier.h"
#include "enemies/Sorcerer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "projectiles/BigBall.h"

CK_METHODS(Stone)

namespace {
void PlaySound(const char* sName) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sName);
}
}  // namespace

void Stone::OnTriggerEnter2D(Collider2D& other) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag("Soldier")) {
        if (Soldier* soldier = obj.GetComponent<Soldier>())
            soldier->OnHit(1);
        else if (Sorcerer* sorcerer = obj.GetComponent<Sorcerer>())
            sorcerer->OnHit(1);
        PlaySound("stone");
    } else if (obj.name == "Ground Defaut Layer" && !gameObject().IsDestroying()) {
        BigBall::ScatterPieces(transform().position(), m_prefabSegment1, m_prefabSegment2,
                               m_prefabSegment3);
        Destroy(&gameObject());
        PlaySound("stonehit");
    }
}
