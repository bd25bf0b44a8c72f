#include "projectiles/PoisonBottle.h"

CK_METHODS(PoisonBottle)

void PoisonBottle::OnContactBegin(const Contact& collision) {
    // The gas cloud removes itself.
    Burst(collision, kRadius, kDamage, prefabSmoke, "gas");
}
