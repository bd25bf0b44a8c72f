#include "enemies/Fog.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Animator.h"
#include "platform/render/SpriteRenderer.h"

CK_METHODS(Fog, CK_METHOD(Fog, Disappear))

void Fog::Disappear() {
    if (Animator* animator = GetComponent<Animator>())
        animator->SetBool("bDisappear", true);
    if (Transform* parent = transform().parent())
        Destroy(&parent->gameObject(), kDisappearSeconds);
}

void Fog::TurnTransparent(bool bTrans) {
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (!sprite)
        return;
    Color c = sprite->materialColor();
    c.a = bTrans ? kTransparentAlpha : 1;
    sprite->SetMaterialColor(c);
}
