/*
 * Answers only a collider whose node carries an ArcadeBall: it places and shows the light, passes
 * triggerIndex to WinPrize, then plays a sound.
 */
#include "arcade/BoardTrigger.h"

#include "arcade/ArcadeBall.h"
#include "arcade/ArcadeGameManager.h"
#include "core/SFXPlayer.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

CK_METHODS(BoardTrigger)

void BoardTrigger::OnAreaEnter(Collider& other) {
    if (!other.node().GetComponent<ArcadeBall>())
        return;
    if (Node* light = objLight.get()) {
        const BoxCollider* box = GetComponent<BoxCollider>();
        if (box) {
            const Bounds bounds = box->bounds();
            const Vec3 pos = light->transform.position();
            // The light keeps its y and takes the box's centre less its extent as x: 1 and 0.25
            // give 0.75.
            light->transform.SetPosition({bounds.center.x - bounds.extents().x, pos.y, 0});
        }
        light->SetActive(true);
    }
    if (ArcadeGameManager* arcade = ArcadeGameManager::Instance())
        arcade->WinPrize(triggerIndex);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("star");
}
