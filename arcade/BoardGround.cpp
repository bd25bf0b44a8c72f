/*
 * Switches off the node of whatever collider enters its area.
 */
#include "arcade/BoardGround.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"

CK_METHODS(BoardGround)

void BoardGround::OnAreaEnter(Collider& other) {
    other.node().SetActive(false);
}
