#include "arcade/BoardGround.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

CK_METHODS(BoardGround)

void BoardGround::OnTriggerEnter2D(Collider2D& other) {
    other.gameObject().SetActive(false);
}
