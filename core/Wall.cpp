#include "core/Wall.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "projectiles/Wood.h"

CK_METHODS(Wall)

void Wall::OnAreaEnter(Collider& other) {
    Node& obj = other.node();
    if (!obj.HasTag("Ball") && !obj.HasTag("SnowBall"))
        return;
    if (obj.name == "wood(Clone)") {
        if (Wood* wood = obj.GetComponent<Wood>())
            wood->FadeOut();
    } else if (obj.name != "King") {
        Destroy(&obj);
    }
}
