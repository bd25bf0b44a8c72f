// What a player feels: a level up and the king struck buzz the device, unless the settings
// switched vibration off.
#include <gtest/gtest.h>

#include "core/Haptics.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "data/ProfileConfig.h"
#include "platform/services/Device.h"
#include "tests/support/ScreensFixture.h"

namespace {
TEST(HapticsTest, LevelUpAndTheStruckKingBuzzUnlessVibrationIsOff) {
    ScreensFixture screens;
    King& king = *screens.game().king;
    Device::Vibrate(0);
    screens.LevelUp();
    EXPECT_EQ(Device::LastVibration(), Haptics::kLevelUpMs);
    king.ReadyToFall();
    EXPECT_EQ(Device::LastVibration(), Haptics::kKingStruckMs);

    ProfileConfig().SetVibrationOn(false);
    Device::Vibrate(0);
    screens.LevelUp();
    king.ReadyToFall();
    EXPECT_EQ(Device::LastVibration(), 0);
}
}  // namespace
