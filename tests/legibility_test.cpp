// Every caption of every screen stays legible on the smallest phone the game is laid out for:
// on a 450-pixel-wide screen (the canvas scales with the width) no text is drawn under 11 px.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "platform/ads/AdVideoScreen.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/GameSceneContext.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/TitleSceneBuilder.h"
#include "tests/support/TestEngine.h"

namespace {
constexpr float kSmallWidth = 450, kSmallestPixels = 11;

// Every text of the live scene, shown or not, with the pixel size it draws at on the small
// screen.
void ExpectLegible(const char* sScene) {
    int texts = 0;
    for (const auto& obj : Engine::Current().Objects())
        for (const Text* text : obj->GetComponents<Text>()) {
            ++texts;
            const float pixels = text->fontSize * kSmallWidth / Screen::kReferenceWidth;
            EXPECT_GE(pixels, kSmallestPixels) << sScene << ": " << obj->name << " \""
                                               << text->text() << "\" at " << text->fontSize;
        }
    EXPECT_GT(texts, 3) << sScene;
}

TEST(LegibilityTest, NoScreenDrawsTextUnderElevenPixelsOnASmallPhone) {
    TestEngine t;
    Scenes::Register("TitleScene", [] { TitleSceneBuilder::Build(); });
    Scenes::Register("LegibleMatch", [] {
        GameSceneContext ctx;
        BattlefieldBuilder::Build(ctx);
        ScreensBuilder::Build(ctx);
        ArcadeBuilder::Build(ctx);
    });
    t.LoadSceneNow("TitleScene");
    t.Frames(1);
    ExpectLegible("title");
    t.LoadSceneNow("LegibleMatch");
    t.Frames(1);
    ExpectLegible("match");
    AdVideoScreen video{std::weak_ptr<RewardedVideo>()};
    video.Update(1, true);
    ExpectLegible("video");
}
}  // namespace
