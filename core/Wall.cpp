#include "core/Wall.h"

#include "core/ThrownObject.h"
#include "kinds/Tags.h"
#include "kinds/ThrownNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

CK_METHODS(Wall)

void Wall::OnAreaEnter(Collider& other) {
    Node& obj = other.node();
    if (!obj.HasTag(Tags::kBall) && !obj.HasTag(Tags::kSnowBall))
        return;
    if (Template::IsSpawnOf(obj.name, ThrownNames::kWood)) {
        if (ThrownObject* wood = obj.GetComponent<ThrownObject>())
            wood->FadeOut();
    } else if (obj.name != "King") {
        Destroy(&obj);
    }
}
