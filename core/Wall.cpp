#include "core/Wall.h"

#include "core/ThrownObject.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

CK_METHODS(Wall)

void Wall::OnAreaEnter(Collider& other) {
    Node& obj = other.node();
    if (!obj.HasTag("Ball") && !obj.HasTag("SnowBall"))
        return;
    if (obj.name == "wood(Clone)") {
        if (ThrownObject* wood = obj.GetComponent<ThrownObject>())
            wood->FadeOut();
    } else if (obj.name != "King") {
        Destroy(&obj);
    }
}
