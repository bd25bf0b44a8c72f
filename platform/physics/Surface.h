#pragma once

// Surface of a collider. Touching pairs use the square root of the product of their
// frictions and the larger bounciness.
struct Surface {
    float friction = 0.4f;
    float bounciness = 0;
};
