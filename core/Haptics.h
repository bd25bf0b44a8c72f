#pragma once

// Short buzzes for what a player should feel as well as see: the king struck, a level up.
// They follow the player's vibration setting, and happen only where the device can buzz.
class Haptics {
public:
    static constexpr int kKingStruckMs = 200;
    static constexpr int kLevelUpMs = 60;

    // Buzzes for that long, unless the player switched vibration off.
    static void Pulse(int iMilliseconds);
};
