// Larger text: captions grow by the setting's scale where their boxes have the room, and no
// caption of any screen, in either language, on a small, a middle or a large phone, reaches past
// its box or its button's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "arcade/ArcadeGameManager.h"
#include "core/MainGame.h"
#include "data/BonusConfig.h"
#include "data/GlobalConfig.h"
#include "data/ProfileConfig.h"
#include "kinds/TextKeys.h"
#include "platform/ads/AdVideoScreen.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawContext.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/TitleSceneBuilder.h"
#include "tests/support/ScreensFixture.h"
#include "tests/support/TestEngine.h"
#include "ui/ChooseBonusButton.h"
#include "ui/GameUIManager.h"
#include "ui/LocalizedText.h"
#include "ui/SettingsPanel.h"

namespace {
struct Phone {
    int w, h;
};
constexpr Phone kPhones[] = {{360, 640}, {390, 844}, {430, 932}};
constexpr int kLanguages[] = {1, 2};

std::string ShippedBonusTable() {
    std::ifstream in(std::string(CROWNKEEP_ASSET_DIR) + "/data/bonusconfig.xml");
    std::stringstream file;
    file << in.rdbuf();
    return file.str();
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 1;  // a rounding of the screen rectangle
    return inner.x >= outer.x - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.y >= outer.y - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

class LargerTextTest : public ::testing::Test {
protected:
    TextCache texts{nullptr};
    // Captions checked, and those drawn larger than set.
    int checked = 0, grown = 0;

    void SetUp() override { Text::readingScale = SettingsPanel::kLargerTextScale; }
    void TearDown() override {
        Text::readingScale = 1;
        Screen::width = Screen::kReferenceWidth;
        Screen::height = Screen::kReferenceHeight;
    }

    // Every caption of the live scene with text in it, shown or not: its block as drawn lies
    // inside its rectangle (or within what it takes at its set size, where that is taller)
    // and inside the button it labels.
    void ExpectEveryCaptionFits(const std::string& sWhere) {
        for (const auto& obj : Engine::Current().Objects())
            for (Text* text : obj->GetComponents<Text>())
                ExpectFits(*text, sWhere);
    }

    static Node& Find(const std::string& sName) {
        for (const auto& obj : Engine::Current().Objects())
            if (obj->name == sName)
                return *obj;
        ADD_FAILURE() << "no " << sName;
        return *Engine::Current().Objects().front();
    }

    void ExpectFits(Text& text, const std::string& sWhere) {
        Text::Placement at;
        if (!text.Layout(at))
            return;
        ++checked;
        const TextStyle style = text.Style(texts, at);
        // A scale tween stretches the block with its box.
        const float k = at.fStretch;
        const int wrap = std::max(1, int(at.pixels.width / k));
        const TextCache::Size size = texts.Measure(text.text(), style, style.bWrap ? wrap : 0);
        Text::readingScale = 1;
        const TextStyle set = text.Style(texts, at);
        const TextCache::Size setSize = texts.Measure(text.text(), set, set.bWrap ? wrap : 0);
        Text::readingScale = SettingsPanel::kLargerTextScale;
        grown += style.iPixelSize > set.iPixelSize;
        EXPECT_GE(style.iPixelSize, set.iPixelSize);
        const std::string what = sWhere + ": " + text.node().name + " \"" + text.text() + "\" at " +
                                 std::to_string(style.iPixelSize) + " px (set " +
                                 std::to_string(set.iPixelSize) + ")";
        // Within the rectangle, or no larger than it was; a one-line caption's line grown.
        const Rect block =
            DrawContext::PlaceText(at.pixels, style.alignment, size.iWidth * k, size.iHeight * k);
        Rect frame = at.pixels;
        frame.height =
            std::max(frame.height, k * (setSize.iLines == 1 ? setSize.iHeight * Text::readingScale
                                                            : float(setSize.iHeight)));
        frame.y = DrawContext::PlaceText(at.pixels, style.alignment, 0, frame.height).y;
        EXPECT_TRUE(Inside(block, frame)) << what << ": " << size.iWidth << "x" << size.iHeight
                                          << " in " << at.pixels.width << "x" << at.pixels.height;
        EXPECT_FALSE(size.bWordCut && !setSize.bWordCut) << what << ": a word is cut";
        // Inside its frame, or no further past it than its set size's lines already reach (the
        // arcade's two-line caption's line boxes, not its letters, overhang its button a little).
        if (at.bFramed) {
            const Rect setBlock = DrawContext::PlaceText(at.pixels, set.alignment,
                                                         setSize.iWidth * k, setSize.iHeight * k);
            EXPECT_TRUE(
                Inside(block, Inside(setBlock, at.frame) ? at.frame : at.frame.Union(setBlock)))
                << what << ": past its frame";
        }
    }
};

// The title and its panels (privacy, settings), then a match: the HUD, the level-up and every
// bonus card of the shipped table, the pause menu, the results, the arcade and its prize notice,
// and a video.
TEST_F(LargerTextTest, EveryCaptionFitsItsBoxInBothLanguagesOnThreePhones) {
    for (const int language : kLanguages)
        for (const Phone phone : kPhones) {
            const std::string where = std::to_string(language) + " " + std::to_string(phone.w) +
                                      "x" + std::to_string(phone.h);
            Screen::width = phone.w;
            Screen::height = phone.h;
            {
                TestEngine t;
                Scenes::Register("TitleScene", [] { TitleSceneBuilder::Build(); });
                t.LoadSceneNow("TitleScene");
                t.Frames(1);
                GlobalConfig::Instance()->ReloadLanguage(language);
                LocalizedText::RefreshAll();
                t.Frames(1);
                ExpectEveryCaptionFits(where + " title");
            }
            ScreensFixture screens({ShippedBonusTable()});
            GlobalConfig::Instance()->ReloadLanguage(language);
            LocalizedText::RefreshAll();
            screens.t.Frames(1);
            ExpectEveryCaptionFits(where + " match");
            for (int id = 0; id < GlobalConfig::Instance()->bonusConfig().GetCount(); ++id)
                for (const bool bAd : {false, true}) {
                    screens.card(0).Initialize(id, bAd);
                    ExpectFits(*screens.card(0).txtName, where + " card");
                    ExpectFits(*screens.card(0).txtDesc, where + " card");
                }
            screens.LevelUp();
            ExpectEveryCaptionFits(where + " level-up");
            screens.player().m_fTime = 754;
            screens.game().GameOver();
            screens.ui().ShowGameOverUITitle(false);
            screens.ui().ShowGameOverUI();
            screens.t.Frames(1);
            ExpectEveryCaptionFits(where + " results");
            // A later match opens with the arcade, and its prize notice says what fell.
            ProfileConfig().SetRoundCount(ArcadeGameManager::kRoundsBeforeArcade);
            screens.t.LoadSceneNow("GameScene");
            screens.t.Frames(1);
            ExpectEveryCaptionFits(where + " arcade");
            Node& notice = Find("PrizeNotice");
            Text& prize = *notice.FindInChildren<Text>(true);
            for (const std::string& shown :
                 {GlobalConfig::Language(TextKeys::GetNothing), std::string("+20")}) {
                prize.SetText(shown);
                ExpectFits(prize, where + " prize");
            }
            AdVideoScreen video{std::weak_ptr<RewardedVideo>()};
            video.Update(1, true);
            ExpectEveryCaptionFits(where + " video");
            GlobalConfig::Instance()->ReloadLanguage(1);
        }
    EXPECT_GT(checked, 500);
    // Most captions have the room to grow the whole step.
    EXPECT_GT(grown, checked / 2);
}
}  // namespace
