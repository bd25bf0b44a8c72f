#pragma once

struct GameSceneContext;

// The arcade prize game over the idle battlefield: the dark backdrop, the sliding panel with
// the board of pegs and slots, the ball, the lights, the prize labels, the menu and the prize
// notice. Fills arcade.
class ArcadeBuilder {
public:
    // The board's slots from left to right: the prize index each gives, -1 for nothing.
    static constexpr int kSlotPrizes[] = {3, 0, -1, 2, 4, -1, 5, 1};
    static constexpr int kSlotCount = static_cast<int>(sizeof(kSlotPrizes) / sizeof(int));
    // Slot pitch, and the height of the cups' floors, in world units.
    static constexpr float kSlotPitch = 0.69f;
    static constexpr float kCupFloorY = -1.89f;

    static void Build(GameSceneContext& ctx);
    // World x of a slot's centre.
    static float SlotX(int iSlot);
};
