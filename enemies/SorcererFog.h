#pragma once
#include "enemies/Sorcerer.h"
#include "platform/core/Node.h"

class Fog;

// The sorcerer that casts one fog over the field, which stays until it is defeated.
class SorcererFog : public Sorcerer {
    CK_BEHAVIOUR(SorcererFog, Sorcerer)

public:
    // Template setting.
    const Template* prefabFog = nullptr;

private:
    Ref<Node> m_objFog;

public:
    // The fog's height is drawn in hundredths from this range (upper end exclusive).
    static constexpr int kFogLowest = -300;
    static constexpr int kFogHighestExclusive = 250;

    void Die() override;

    Node* FogObject() const { return m_objFog.get(); }

protected:
    // The creation step.
    void OnCreate() override;
    Sequence UseMagic() override;
    void OnHitBySnowBallSlowDownProc() override;
    void SnowBallSlowDownOverProc() override;

private:
    Fog* CastFog() const;
};
