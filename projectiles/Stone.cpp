/*
 * Soldier-tagged nodes take one hit and the stone carries on; the ground node breaks and removes
 * it.
 */
#include "projectiles/Stone.h"

#include "core/SFXPlayer.h"
#include "enemies/Soldier.h"
#include "enemies/Sorcerer.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "projectiles/BigBall.h"

CK_METHODS(Stone)

namespace {
void PlaySound(const char* sName) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sName);
}
}  // namespace

void Stone::OnAreaEnter(Collider& other) {
    Node& obj = other.node();
    if (obj.HasTag(Tags::kSoldier)) {
        // Sorcerer is tried only when no Soldier component is found, so one entry deals at most
        // one hit.
        if (Soldier* soldier = obj.GetComponent<Soldier>())
            soldier->OnHit(1);
        else if (Sorcerer* sorcerer = obj.GetComponent<Sorcerer>())
            sorcerer->OnHit(1);
        PlaySound("stone");
    } else if (obj.name == "Ground Defaut Layer" && !node().IsDestroying()) {
        // The ground is matched by its exact node name, so renaming it in BattlefieldBuilder would
        // stop stones breaking.
        BigBall::ScatterPieces(transform().position(), m_prefabSegment1, m_prefabSegment2,
                               m_prefabSegment3);
        Destroy(&node());
        PlaySound("stonehit");
    }
}
