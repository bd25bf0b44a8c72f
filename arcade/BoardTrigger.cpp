#include "arcade/BoardTrigger.h"

#include "arcade/ArcadeBall.h"
#include "arcade/ArcadeGameManager.h"
#include "core/SFXPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"

CK_METHODS(BoardTrigger)

void BoardTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().GetComponent<ArcadeBall>())
        return;
    if (GameObject* light = objLight.get()) {
        const BoxCollider2D* box = GetComponent<BoxCollider2D>();
        if (box) {
            const Bounds bounds = box->bounds();
            const Vec3 pos = light->transform.position();
            light->transform.SetPosition({bounds.center.x - bounds.extents().x, pos.y, 0});
        }
        light->SetActive(true);
    }
    if (ArcadeGameManager* arcade = ArcadeGameManager::Instance())
        arcade->WinPrize(triggerIndex);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("star");
}
