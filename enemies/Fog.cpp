/*
 * Fades out a fog or changes its alpha through its own animator and sprite; either component may
 * be missing.
 */
#include "enemies/Fog.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/motion/Animator.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Fog)

void Fog::Disappear() {
    if (Animator* animator = GetComponent<Animator>())
        animator->SetBool("bDisappear", true);
    // The parent goes, not just this node, so that the whole fog is removed; without a parent
    // nothing is.
    if (Transform* parent = transform().parent())
        Destroy(&parent->node(), kDisappearSeconds);
}

void Fog::TurnTransparent(bool bTrans) {
    SpriteView* sprite = GetComponent<SpriteView>();
    if (!sprite)
        return;
    Color c = sprite->materialColor();
    c.a = bTrans ? kTransparentAlpha : 1;
    sprite->SetMaterialColor(c);
}
