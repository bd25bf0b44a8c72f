#include "core/Wall.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "projectiles/Wood.h"

CK_METHODS(Wall)

void Wall::OnTriggerEnter2D(Collider2D& other) {
    GameObject& obj = other.gameObject();
    if (!obj.CompareTag("Ball") && !obj.CompareTag("SnowBall"))
        return;
    if (obj.name == "wood(Clone)") {
        if (Wood* wood = obj.GetComponent<Wood>())
            wood->FadeOut();
    } else if (obj.name != "King") {
        Destroy(&obj);
    }
}
