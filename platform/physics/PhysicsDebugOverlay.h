#pragma once

class RenderSystem;

// Draws the outline of every collider over the frame, coloured by kind (--physics-debug).
class PhysicsDebugOverlay {
public:
    static void Attach(RenderSystem& renderSystem);
};
