/*
 * When a node tagged as a segment touches this one, moves its sprite to the default sorting layer;
 * a piece without a sprite is left alone.
 */
#include "core/SegmentGround.h"

#include "kinds/Tags.h"
#include "platform/core/Node.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteView.h"

CK_METHODS(SegmentGround)

void SegmentGround::OnContactBegin(const Contact& collision) {
    Node& other = *collision.node;
    if (!other.HasTag(Tags::kSegments))
        return;
    if (SpriteView* sprite = other.GetComponent<SpriteView>())
        sprite->sortingLayerID = SortingLayer::Default;
}
