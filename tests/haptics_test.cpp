// What a player feels and sees of the device: a level up and the king struck buzz it, unless
// the settings switched vibration off; the screen stays lit while a match runs.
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

// The screen stays lit while the match runs, and may dim on a pause and after the match.
TEST(HapticsTest, TheScreenStaysAwakeOnlyWhileTheMatchRuns) {
    {
        ScreensFixture screens;
        screens.t.Frames(2);
        EXPECT_TRUE(Device::KeptAwake());
        screens.game().PauseGame();
        screens.t.Frames(1);
        EXPECT_FALSE(Device::KeptAwake());
        screens.game().ResumeGame();
        screens.t.Frames(1);
        EXPECT_TRUE(Device::KeptAwake());
    }
    EXPECT_FALSE(Device::KeptAwake());
}
}  // namespace
