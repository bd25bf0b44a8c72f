/*
 * Casts a fog bank across the tower and ties it to the sorcerer's own state: snowballs that slow
 * the caster thin the fog, recovery restores it and defeat makes it vanish.
 */
#include "enemies/SorcererFog.h"

#include "enemies/Fog.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/render/SpriteView.h"

CK_METHODS(SorcererFog)

void SorcererFog::OnCreate() {
    m_iHp = 1;
    TakeSide();
    // The sprites face right, towards the tower from the left stand.
    if (m_iDirection == 2)
        if (SpriteView* sprite = BodySprite())
            sprite->flipX = true;
}

Sequence SorcererFog::UseMagic() {
    // A snowball series postpones the spell rather than cancelling it. The sorcerer may be
    // defeated during this wait, so m_bCanBeAttacked is tested afterwards.
    co_await WaitWhile([this] { return m_frost.SnowBallCounter() > 0; });
    if (m_bCanBeAttacked) {
        SetBodySprite("sorcerer1_magic_l");
        // The height is drawn in hundredths: 150 would mean y 1.5.
        const int r = Random::Range(kFogLowest, kFogHighestExclusive);
        m_objFog = Spawn(prefabFog, {0, static_cast<float>(r) / 100.f, 0});
        PlaySound("fogmagic");
    }
    co_await NextFrame();
}

// Null before the cast and once the fog is gone, so each caller tests the result.
Fog* SorcererFog::CastFog() const {
    Node* fog = m_objFog.get();
    return fog ? fog->FindInChildren<Fog>() : nullptr;
}

void SorcererFog::OnHitBySnowBallSlowDownProc() {
    Sorcerer::OnHitBySnowBallSlowDownProc();
    if (Fog* fog = CastFog())
        fog->TurnTransparent(true);
}

void SorcererFog::SnowBallSlowDownOverProc() {
    Sorcerer::SnowBallSlowDownOverProc();
    if (Fog* fog = CastFog())
        fog->TurnTransparent(false);
}

void SorcererFog::Die() {
    Sorcerer::Die();
    SetBodySprite("sorcerer1_stand_l");
    PlayDeath();
    if (Fog* fog = CastFog())
        fog->Disappear();
}
