#include "projectiles/PoisonBottle.h"

CK_METHODS(PoisonBottle)

void PoisonBottle::OnCollisionEnter2D(const Collision2D& collision) {
    // The gas cloud removes itself.
    Burst(collision, kRadius, kDamage, prefabSmoke, "gas");
}
