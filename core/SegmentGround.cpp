#include "core/SegmentGround.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

CK_METHODS(SegmentGround)

void SegmentGround::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject& other = *collision.gameObject;
    if (!other.CompareTag("Segments"))
        return;
    if (SpriteRenderer* sprite = other.GetComponent<SpriteRenderer>())
        sprite->sortingLayerID = SortingLayer::Default;
}
