/*
 * Tests the bonus choice that a level-up opens: which bonuses are offered, how the cards present
 * them and what a pick grants. Most cases drive a game through ScreensFixture: LevelUp opens the
 * panel, a wait in real seconds lets it fade in, a card is fixed to a known bonus, and a tap is
 * followed by checks on the player, the time scale and the HUD. Random offers are checked by
 * repetition or by their share over many draws. Two cases load a damaged bonus table, and the last
 * one measures how the shipped descriptions wrap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdManager.h"
#include "core/BonusOffer.h"
#include "core/Fade.h"
#include "core/MainGame.h"
#include "data/BonusConfig.h"
#include "data/GlobalConfig.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextStyle.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/ScreensFixture.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/TextFormat.h"
#include "ui/UIHudBonusCount.h"
#include "ui/WeaponPanel.h"

namespace {
class BonusPanelTest : public ::testing::Test {
protected:
    // Must stay ahead of the two references below: members are built in declaration order, and
    // both are taken from it.
    ScreensFixture screens;
    PlayerConfig& player = screens.player();
    ChooseBonusPanel& panel = screens.bonusPanel();

    static std::string Lang(const char* sKey) {
        return GlobalConfig::Instance()->GetLanguageString(sKey);
    }
    bool PanelShown() const { return panel.node().active(); }
    // Ids in card order. Hidden cards are skipped, so the size of the result is the number of
    // bonuses on offer.
    std::vector<int> Offered() const {
        std::vector<int> ids;
        for (const auto& b : panel.listChooseBtn)
            if (b->node().active())
                ids.push_back(b->iBonusID());
        return ids;
    }
    // Draws a fresh offer up to iTimes times and stops at the first one that holds the bonus. True
    // is proof; false only means that no draw showed it, so the caller picks a count large enough
    // to be convincing.
    bool Offers(int iBonusID, int iTimes) {
        for (int i = 0; i < iTimes; ++i) {
            panel.Show();
            std::vector<int> ids = Offered();
            if (std::find(ids.begin(), ids.end(), iBonusID) != ids.end())
                return true;
        }
        return false;
    }
    std::string NameOf(int iCard) const { return screens.card(iCard).txtName->text(); }
    // The card's offer fixed to a bonus, without the ad mark.
    ChooseBonusButton& CardWith(int iCard, int iBonusID) {
        // Replaces whatever the random draw put on the card, so that the checks after it can name
        // exact values.
        screens.card(iCard).Initialize(iBonusID, false);
        return screens.card(iCard);
    }
    void Click(int iCard) { screens.TapElement(screens.card(iCard).node()); }
    // The panel has faded in and takes clicks.
    void WaitForPanel() { screens.RealSeconds(0.6f); }
};

// Chinese characters in a UTF-8 line (punctuation aside).
int Ideographs(const std::string& s) {
    int n = 0;
    // The bound keeps both following bytes inside the string. A string shorter than three bytes
    // gives 0.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // High bits 1110 mark the first byte of a three-byte UTF-8 sequence, the form that every
        // code point in the range below takes.
        if ((b >> 4) == 0xE) {
            // Joins 4, 6 and 6 payload bits. For the bytes E4 B8 AD: 0x4000 | 0xE00 | 0x2D =
            // 0x4E2D, which is in the range and counts.
            const char32_t cp = (b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
            n += cp >= 0x4E00 && cp <= 0x9FFF;
            // Together with the loop's own step this moves past all three bytes.
            i += 2;
        }
    }
    return n;
}
}  // namespace

TEST_F(BonusPanelTest, LevelUpPausesAndOffersThreeDifferentBonusesWithAtMostTwoAdMarks) {
    screens.LevelUp();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Time::scale, 0);
    screens.t.Frames(1);
    EXPECT_EQ(panel.textTitle->text(), Lang("ChoosePanelTitle"));
    // Rules out a title that is merely the key itself, which the comparison above would accept if
    // the lookup returned its key.
    EXPECT_NE(panel.textTitle->text(), "ChoosePanelTitle");

    // Records that an offer with two marks did come up. Without it the limit could pass just
    // because the draws never reached it.
    bool bTwoMarks = false;
    for (int round = 0; round < 300; ++round) {
        panel.Show();
        std::vector<int> ids = Offered();
        // Fatal, because the checks below read three cards as a full offer.
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
        int marks = 0;
        for (int k = 0; k < 3; ++k) {
            const ChooseBonusButton& card = screens.card(k);
            EXPECT_EQ(card.imgAD->node().active(), card.HasAD());
            marks += card.HasAD() ? 1 : 0;
        }
        EXPECT_LE(marks, 2);
        // Marks on the first two cards use up the allowance, so the third must be plain.
        if (screens.card(0).HasAD() && screens.card(1).HasAD()) {
            EXPECT_FALSE(screens.card(2).HasAD());
            bTwoMarks = true;
        }
    }
    EXPECT_TRUE(bTwoMarks);
}

TEST_F(BonusPanelTest, LifeOnceMagnetAndChestThreeTimesTheRestAlways) {
    // Sorts a copy, so the first comparison ignores order. The later ones compare the list as
    // returned and so also require ascending ids.
    auto all = [](std::vector<int> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(all(player.BonusCandidates()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    player.AddSelectedBonusCount(8);
    // Two picks each leave 6 and 10 one short of their limit, so both are still in the next list,
    // while 8 is gone after its single pick.
    for (int i = 0; i < 2; ++i) {
        player.AddSelectedBonusCount(6);
        player.AddSelectedBonusCount(10);
    }
    player.AddSelectedBonusCount(7);
    player.AddSelectedBonusCount(9);
    EXPECT_EQ(player.BonusCandidates(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10}));
    player.AddSelectedBonusCount(6);
    player.AddSelectedBonusCount(10);
    // Brings 7 to six picks and 2 to five, well past the limits of the others, and both must
    // remain candidates.
    for (int i = 0; i < 5; ++i) {
        player.AddSelectedBonusCount(7);
        player.AddSelectedBonusCount(2);
    }
    EXPECT_EQ(player.BonusCandidates(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 9}));
    EXPECT_FALSE(Offers(8, 50));
    EXPECT_TRUE(Offers(9, 200));
}

TEST(BonusOffer, DifferentBonusesAdMarkedByTheirOddsAtMostTwice) {
    // Bomb, stone, Agile and Life are marked two times in three; the rest one time in five.
    const std::pair<int, double> kOdds[] = {{2, 2 / 3.}, {3, 2 / 3.}, {7, 2 / 3.},
                                            {8, 2 / 3.}, {0, 0.2},    {9, 0.2}};
    // With 3000 draws the standard deviation of a share is at most about 0.009, so the tolerance
    // of 0.04 is more than four deviations and a chance failure is very rare.
    const int n = 3000;
    for (const auto& [id, share] : kOdds) {
        int marked = 0;
        // A new offer for each draw keeps the limit on marks from lowering the measured share.
        for (int i = 0; i < n; ++i)
            marked += BonusOffer({id}).Next().bAD ? 1 : 0;
        EXPECT_NEAR(static_cast<double>(marked) / n, share, 0.04) << "bonus " << id;
    }
    // Four likely marks in one offer: every bonus once, never a third mark.
    for (int i = 0; i < 300; ++i) {
        // With odds of two in three each, four independent marks would number three or more in
        // about 59% of offers, so 300 rounds would expose a missing limit.
        BonusOffer offer({2, 3, 7, 8});
        std::set<int> ids;
        int marks = 0;
        // Next takes a card out of the offer, so the loop ends once the candidates are used up.
        while (!offer.empty()) {
            const BonusOffer::Card card = offer.Next();
            ids.insert(card.iBonusID);
            marks += card.bAD ? 1 : 0;
        }
        EXPECT_EQ(ids, (std::set<int>{2, 3, 7, 8}));
        EXPECT_LE(marks, BonusOffer::kMaxAdMarks);
    }
    // An offer without candidates answers with id -1 instead of a bonus.
    EXPECT_EQ(BonusOffer({}).Next().iBonusID, -1);
}

TEST_F(BonusPanelTest, CardsShowIconNameWithItsValueDescriptionAndStars) {
    struct Case {
        int id;
        int timesPicked;
        std::string name;
    };
    // A bracketed suffix stands a space apart from the name.
    for (const Case& c :
         {Case{0, 0, "n0 x 10"}, Case{7, 0, "n7 x 5"}, Case{8, 0, "n8 x 1"}, Case{9, 0, "n9 (60s)"},
          Case{6, 0, "n6 (Lv.1)"}, Case{6, 1, "n6 (Lv.2)"}, Case{10, 2, "n10 (Lv.3)"}}) {
        SCOPED_TRACE(c.name);
        // Picks add up across the rows, as they share one player. The level shown is the picks so
        // far plus one: bonus 6 reads Lv.1 with none and Lv.2 with one, and bonus 10 reads Lv.3
        // after two.
        for (int i = 0; i < c.timesPicked; ++i)
            player.AddSelectedBonusCount(c.id);
        ChooseBonusButton& card = CardWith(1, c.id);
        EXPECT_EQ(card.iBonusID(), c.id);
        EXPECT_EQ(NameOf(1), c.name);
        EXPECT_EQ(card.txtDesc->text(), "d" + std::to_string(c.id));
        EXPECT_FALSE(card.HasAD());
    }
    ChooseBonusButton& card = CardWith(0, 2);
    EXPECT_EQ(card.imgIcon->sprite()->path(), "icon_bomb");
    EXPECT_EQ(card.imgIcon->rectTransform()->rect().size(), Vec2(96, 96));
    for (const auto& star : card.listStarIcons)
        EXPECT_EQ(star->sprite()->path(), "graystaricon");
    // Two levels light the first two stars and leave the third grey. The card is initialized again
    // to show them.
    player.AddBonusLevel(2);
    player.AddBonusLevel(2);
    CardWith(0, 2);
    EXPECT_EQ(card.listStarIcons[0]->sprite()->path(), "staricon");
    EXPECT_EQ(card.listStarIcons[1]->sprite()->path(), "staricon");
    EXPECT_EQ(card.listStarIcons[2]->sprite()->path(), "graystaricon");

    // An unknown id leaves the card as it was.
    CardWith(0, 42);
    EXPECT_EQ(NameOf(0), "n2 x 8");
}

TEST_F(BonusPanelTest, APickGrantsResumesAndLeavesTheCarriedExperienceOnTheBar) {
    // The 30 points are carried past the level-up. The bar stays full until the pick and then
    // shows 30 of the 200 that the next level takes.
    screens.LevelUp(30);
    EXPECT_FLOAT_EQ(screens.hud().ExpProgress(), 1);
    CardWith(0, 2);
    Click(0);  // still fading in: the card does not react
    // Id -1 stands for no weapon held.
    EXPECT_EQ(player.m_weapon.id, -1);
    WaitForPanel();
    Click(0);
    // Eight pieces, the same value that the card's name shows as "n2 x 8".
    EXPECT_EQ(player.m_weapon, (IdCount{2, 8}));
    // Time runs again right with the tap, before the panel has faded out.
    EXPECT_EQ(Time::scale, 1);
    EXPECT_FLOAT_EQ(screens.hud().ExpProgress(), 30.f / 200.f);
    EXPECT_EQ(player.GetSelectedBonusCount(2), 1);
    UIHudBonusCount& counter = *screens.hud().listHudBonusCount[0];
    EXPECT_TRUE(counter.Show());
    EXPECT_EQ(counter.m_text->text(), "8");
    screens.RealSeconds(0.6f);
    EXPECT_FALSE(PanelShown());
    screens.t.Frames(1);
    EXPECT_FALSE(screens.game().IsPaused());
}

TEST_F(BonusPanelTest, ShowingSoundsReadyAndAPickClicks) {
    // Without the service there are no sounds to count, so the case is skipped and not failed.
    if (!screens.t.engine().GetSystem<AudioSystem>())
        GTEST_SKIP() << "this engine has no audio service";
    screens.LevelUp();
    EXPECT_EQ(screens.SoundCount("bonusready"), 1);
    WaitForPanel();
    CardWith(0, 2);
    Click(0);
    EXPECT_EQ(screens.SoundCount("click"), 1);
}

TEST_F(BonusPanelTest, SkillPicksStartTheirEffects) {
    screens.LevelUp();
    WaitForPanel();
    CardWith(0, 9);
    Click(0);
    EXPECT_EQ(screens.game().towerOil->step(), Fade::FadingIn);

    // Follows the previous pick at once, without waiting for the panel to fade out, so reopening
    // it straight away is covered too.
    screens.LevelUp();
    WaitForPanel();
    CardWith(1, 8);
    Click(1);
    // Fatal, because the next lines read the first element.
    ASSERT_FALSE(screens.game().lstFakeKings.empty());
    EXPECT_TRUE(screens.game().lstFakeKings[0]->active());
    EXPECT_EQ(screens.game().KingTarget(), screens.game().lstFakeKings[0].get());

    screens.LevelUp();
    WaitForPanel();
    CardWith(2, 10);
    Click(2);
    EXPECT_TRUE(screens.weaponPanel().node().active());
    EXPECT_EQ(screens.weaponPanel().SlotCount(), 1);
}

TEST_F(BonusPanelTest, AnAdMarkedPickIsGrantedOnlyAfterTheRewardWhilePaused) {
    screens.LevelUp();
    WaitForPanel();
    // Fixes both the bonus and the ad mark, which a normal draw leaves to chance.
    screens.card(0).Initialize(3, true);
    ASSERT_TRUE(screens.card(0).HasAD());

    // Closed early: nothing granted, the panel waits.
    AdsSdk::SetScript(true, false);
    Click(0);
    screens.RealSeconds(RewardedVideo::kEarlyCloseSeconds + 0.2f);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_EQ(player.m_weapon.id, -1);
    EXPECT_EQ(Time::scale, 0);
    EXPECT_TRUE(PanelShown());

    // Tapped again before the next video has loaded: only the notice.
    Click(0);
    EXPECT_EQ(Device::LastToast(), "The video has not loaded yet. Please try again shortly.");
    EXPECT_FALSE(AdsSdk::IsShowing());

    // Watched through: granted on a later frame, with the match still paused until then.
    AdsSdk::SetScript(true, true);
    // Waits just past the loading time, so this tap finds a video ready, unlike the one before.
    screens.RealSeconds(RewardedVideo::kLoadSeconds + 0.1f);
    Click(0);
    screens.t.Frames(2);
    EXPECT_TRUE(AdsSdk::IsShowing());
    // Stops about half a second before the end, where nothing may be granted yet. The further
    // second below goes past the end.
    screens.RealSeconds(RewardedVideo::kVideoSeconds - 0.5f);
    EXPECT_EQ(player.m_weapon.id, -1);
    EXPECT_EQ(Time::scale, 0);
    screens.RealSeconds(1);
    EXPECT_EQ(player.m_weapon, (IdCount{3, 8}));
    EXPECT_EQ(Time::scale, 1);
    EXPECT_EQ(player.GetSelectedBonusCount(3), 1);
}

namespace {
// Damaged data: a bonus table of two weapon rows, and one with no rows at all.
const char* const kTwoRows = R"(<root><TQ7BonusConfig>
<TQ7BonusDatas><ID>0</ID><icon>icon_bigball</icon><name>n0</name><desc>d0</desc><type>0</type><magic>0</magic><levelVal><item>10</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>1</ID><icon>icon_wood</icon><name>n1</name><desc>d1</desc><type>1</type><magic>12</magic><levelVal><item>3</item></levelVal></TQ7BonusDatas>
</TQ7BonusConfig></root>
)";
const char* const kNoRows = "<root><TQ7BonusConfig></TQ7BonusConfig></root>";
}  // namespace

TEST(BonusPanelDamagedDataTest, FewerCandidatesFillWhatTheyCanAndHideTheOtherCards) {
    // Declared before the fixture that takes the damaged table, so it covers the fixture's whole
    // life.
    const ExpectedErrors expected({"Game data: data/bonusconfig"});
    ScreensFixture screens({kTwoRows});
    screens.LevelUp();
    ChooseBonusPanel& panel = screens.bonusPanel();
    EXPECT_TRUE(panel.node().active());
    // A set, because the two bonuses may land on the two cards in either order.
    std::set<int> ids;
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(screens.card(k).node().active());
        ids.insert(screens.card(k).iBonusID());
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1}));
    EXPECT_FALSE(screens.card(2).node().active());
    // A skill of no known role shows its name without a suffix.
    screens.card(0).Initialize(1, false);
    EXPECT_EQ(screens.card(0).txtName->text(), "n1");
}

TEST(BonusPanelDamagedDataTest, NoCandidateKeepsThePanelHiddenAndResumesAtOnce) {
    const ExpectedErrors expected({"Game data: data/bonusconfig"});
    ScreensFixture screens({kNoRows});
    screens.LevelUp();
    // The level itself still counts, although there is nothing to choose.
    EXPECT_EQ(screens.player().m_iPlayerLevel, 2);
    EXPECT_FALSE(screens.bonusPanel().node().active());
    EXPECT_TRUE(Log::Contains("no bonus to offer"));
    // The time scale is back after one frame, and the game's own pause flag is checked after a
    // second one.
    screens.t.Frames(1);
    EXPECT_EQ(Time::scale, 1);
    screens.t.Frames(1);
    EXPECT_FALSE(screens.game().IsPaused());
}

// Every card's description, in both languages and on three phone widths, wraps to lines that
// fit the card with no word (or Chinese character) left alone on the last line.
TEST_F(BonusPanelTest, CardDescriptionsLeaveNoLoneLastWordAtPhoneWidths) {
    // The shipped table: the fixture's stands in for it in the game's data.
    std::ifstream in(std::string(CROWNKEEP_ASSET_DIR) + "/data/bonusconfig.xml");
    std::stringstream file;
    file << in.rdbuf();
    // A separate table, so the game keeps the fixture's data while the shipped rows are measured.
    BonusConfig bonuses;
    bonuses.LoadFromText(file.str(), BonusConfig::kResourcePath);
    // With an empty table the loop below would pass without checking anything.
    ASSERT_GT(bonuses.GetCount(), 0);
    TextCache texts(nullptr);  // measures only
    Text& desc = *screens.card(0).txtDesc;
    for (const int language : {1, 2}) {
        GlobalConfig::Instance()->ReloadLanguage(language);
        for (const int width : {360, 390, 430}) {
            Screen::width = width;
            Screen::height = 844;
            // The scale factor and the card's rectangle are read only after a frame has run at the
            // new size.
            screens.t.Frames(1);
            const float factor = desc.FindInParents<Canvas>()->scaleFactor();
            TextStyle style;
            // Font size in real pixels, rounded to nearest: 25 at a factor of 0.5 is 12.5 and
            // becomes 13.
            style.iPixelSize = int(std::lround(desc.fontSize * factor));
            style.bBalance = desc.balanced;
            // Cutting off the fraction keeps the wrap width from exceeding the rectangle.
            const int wrap = int(desc.rectTransform()->GetScreenRect().width);
            for (int id = 0; id < bonuses.GetCount(); ++id) {
                const BonusConfig::BonusData* row = bonuses.GetBonusData(id);
                ASSERT_NE(row, nullptr) << id;
                const std::string text = Lang(row->m_sDesc.c_str());
                SCOPED_TRACE(std::to_string(language) + " " + std::to_string(width) + ": " + text);
                const std::string lines = texts.Lines(text, style, wrap);
                ASSERT_FALSE(lines.empty());
                const size_t nl = lines.rfind('\n');
                // A text on a single line has no last line to judge.
                if (nl == std::string::npos)
                    continue;
                const std::string last = lines.substr(nl + 1);
                // A space means at least two words. Chinese has no spaces between words, so two
                // characters are enough there.
                EXPECT_TRUE(last.find(' ') != std::string::npos || Ideographs(last) >= 2)
                    << "lone last line \"" << last << "\" of\n"
                    << lines;
            }
        }
    }
    // Screen size and language are shared by the whole process, so they are put back for the tests
    // that run afterwards.
    Screen::width = Screen::kReferenceWidth;
    Screen::height = Screen::kReferenceHeight;
    GlobalConfig::Instance()->ReloadLanguage(1);
}
