#include "tests/support/ThrownStandIn.h"

#include "kinds/Tags.h"
#include "platform/core/Node.h"

CK_METHODS(ThrownStandIn)

Node* ThrownStandIn::Make(ThrownKind kind, Vec2 pos) {
    Node* obj = Node::Create("thrown");
    obj->tag = kind == ThrownKind::SnowBall ? Tags::kSnowBall : Tags::kBall;
    obj->transform.SetPosition({pos.x, pos.y, 0});
    obj->AddComponent<ThrownStandIn>(kind);
    return obj;
}
