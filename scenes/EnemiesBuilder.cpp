/*
 * Creates the SoldierManager node, fills its template slots by kind, and then puts the manager in
 * the context.
 */
#include "scenes/EnemiesBuilder.h"

#include "enemies/SoldierManager.h"
#include "platform/core/Node.h"
#include "scenes/GameSceneContext.h"
#include "scenes/SoldierTemplates.h"
#include "scenes/SorcererTemplates.h"

void EnemiesBuilder::Build(GameSceneContext& ctx) {
    Node* obj = Node::Create("SoldierManager");
    auto* manager = obj->AddComponent<SoldierManager>();
    // Kinds 0 to 5 climb; 6 and 7 are the sorcerers.
    const std::vector<const Template*> soldiers = SoldierTemplates::ByKind();
    // The list position becomes the kind number, so the order ByKind returns must match the slots,
    // with the sorcerers' slots filled separately below.
    for (size_t i = 0; i < soldiers.size(); ++i)
        manager->prefabSoldier[i] = soldiers[i];
    manager->prefabSoldier[static_cast<size_t>(SoldierKind::SorcererFog)] =
        SorcererTemplates::SorcererFogTemplate();
    manager->prefabSoldier[static_cast<size_t>(SoldierKind::SorcererWind)] =
        SorcererTemplates::SorcererWindTemplate();
    ctx.soldierManager = manager;
}
