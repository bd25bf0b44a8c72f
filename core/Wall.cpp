/*
 * Handles ball and snowball nodes entering the area: a log is told to fade out, and others are
 * destroyed unless they are named "King".
 */
#include "core/Wall.h"

#include "core/ThrownObject.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

CK_METHODS(Wall)

void Wall::OnAreaEnter(Collider& other) {
    Node& obj = other.node();
    if (!obj.HasTag(Tags::kBall) && !obj.HasTag(Tags::kSnowBall))
        return;
    if (ThrownObject::Is(obj, ThrownKind::Wood)) {
        if (ThrownObject* wood = obj.GetComponent<ThrownObject>())
            wood->FadeOut();
    } else if (obj.name != "King") {
        Destroy(&obj);
    }
}
