/*
 * Checks what Device offers the game: the date, the toast, opening pages and quitting. The tests
 * drive it through static calls on top of a test engine and read back what it last did. Refusals
 * show up as log lines, which are declared as expected beforehand because an undeclared error line
 * fails a test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/TestEngine.h"

namespace {
class DeviceTest : public ::testing::Test {
protected:
    // The fixed date is static and would outlive the test, so it is cleared for whoever reads the
    // date next.
    void TearDown() override { Device::SetFixedDate(""); }
    TestEngine t;
};

TEST_F(DeviceTest, LocalDateIsEightDigitsAndCanBeFixed) {
    const ExpectedErrors expected({"is not yyyyMMdd"});
    const std::string today = Device::LocalDate();
    ASSERT_EQ(today.size(), 8u);
    for (char c : today)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    EXPECT_EQ(today.substr(0, 2), "20");

    Device::SetFixedDate("20261222");
    EXPECT_EQ(Device::LocalDate(), "20261222");
    // Ten characters, seven, and eight with a letter at the end: neither the right length nor
    // digits alone are enough, and a refused date leaves the earlier one.
    for (const char* bad : {"2026-12-22", "2026122", "2026122a"}) {
        Device::SetFixedDate(bad);
        EXPECT_EQ(Device::LocalDate(), "20261222") << bad;
        EXPECT_TRUE(Log::Contains(std::string("fixed date '") + bad + "' is not yyyyMMdd"));
    }
    Device::SetFixedDate("");
    EXPECT_EQ(Device::LocalDate(), today);
}

TEST_F(DeviceTest, ToastShowsForTwoSecondsOfRealTimeEvenWhilePaused) {
    EXPECT_FALSE(Device::IsToastVisible());
    Time::scale = 0;
    Device::ShowToast("暂无法播放广告，未加载完成");
    EXPECT_EQ(Device::LastToast(), "暂无法播放广告，未加载完成");
    // With the scale at 0 only real time moves: 1.9 s is inside the two seconds, 2.1 s is past
    // them.
    t.Seconds(1.9f);
    EXPECT_TRUE(Device::IsToastVisible());
    t.Seconds(0.2f);
    EXPECT_FALSE(Device::IsToastVisible());
    EXPECT_EQ(Device::LastToast(), "暂无法播放广告，未加载完成");
}

TEST_F(DeviceTest, WebPagesAndShippedPagesOpenAndOtherAddressesAreRefused) {
    const ExpectedErrors expected({"only web pages are opened", "is missing from its files"});
    Device::OpenURL("https://crownkeep.test/privacy");
    EXPECT_EQ(Device::LastOpenedURL(), "https://crownkeep.test/privacy");
    // The shipped policy opens from the game's files, as a file address the browser reads.
    const std::string page =
        std::filesystem::absolute(Resources::AssetFolder() + "/policy/privacy.html")
            .lexically_normal()
            .string();
    Device::OpenURL("policy/privacy.html");
    EXPECT_EQ(Device::LastOpenedURL(), "file://" + page);
    for (const char* refused : {"file:///etc/passwd", "/etc/passwd", "../policy/privacy.html",
                                "policy/../../x.html", "javascript:alert(1)", "policy/gone.html"}) {
        // Emptied so that the line found below comes from this address and not from an earlier
        // one.
        Log::Clear();
        Device::OpenURL(refused);
        EXPECT_EQ(Device::LastOpenedURL(), "file://" + page) << refused;
        EXPECT_TRUE(Log::Contains(std::string("'") + refused + "'")) << refused;
    }
}

TEST_F(DeviceTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(t.engine().quitRequested);
    Device::Quit();
    EXPECT_TRUE(t.engine().quitRequested);
}

}  // namespace
