/*
 * Tints a struck sprite and starts a short countdown on its object; Update ends it by setting the
 * sprite to white.
 */
#include "core/HitFlash.h"

#include "data/ProfileConfig.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteView.h"

CK_METHODS(HitFlash)

namespace {
const Color kFlash{1.f, 0.55f, 0.5f, 1.f};

// Alpha is kept, so a flash does not undo a fade running on the same sprite.
void Tint(SpriteView& sprite, Color c) {
    c.a = sprite.color().a;
    sprite.SetColor(c);
}
}  // namespace

void HitFlash::On(Node& obj, SpriteView* pSprite) {
    if (!pSprite || ProfileConfig().ReducedMotion())
        return;
    HitFlash* flash = obj.GetComponent<HitFlash>();
    if (!flash)
        flash = obj.AddComponent<HitFlash>();
    flash->m_sprite = pSprite;
    // A hit during a flash restarts the countdown on the same component.
    flash->m_fLeft = kSeconds;
    Tint(*pSprite, kFlash);
}

void HitFlash::Update() {
    if (m_fLeft <= 0)
        return;
    m_fLeft -= Time::deltaTime;
    if (m_fLeft > 0)
        return;
    if (SpriteView* sprite = m_sprite.get())
        Tint(*sprite, Color::white());
}
