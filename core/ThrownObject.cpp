/*
 * Answers kind checks through the node's ThrownObject component; a node without one matches no
 * kind.
 */
#include "core/ThrownObject.h"

#include "platform/core/Node.h"

CK_METHODS(ThrownObject)

bool ThrownObject::Is(const Node& obj, ThrownKind kind) {
    const ThrownObject* thrown = obj.GetComponent<ThrownObject>();
    return thrown && thrown->kind() == kind;
}
