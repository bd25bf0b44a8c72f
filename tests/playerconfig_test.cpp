/*
 * Checks PlayerConfig's level-ups, throw gate, weapon and skill counts, reserve slots and bonus
 * picks. Checks of the record alone build their own PlayerConfig, while the rest use the one
 * inside MatchFixture's game, since a pick or a spent weapon can also change the ball on the
 * launcher. Weapons and skills are compared as IdCount pairs in list order, HUD requests are
 * caught through a GameEvents listener, and AddBonus runs through a table whose rows each start
 * from a reset record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MainGame.h"
#include "core/PlayerConfig.h"
#include "platform/core/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "tests/support/MatchFixture.h"

// The fixture's bonus table grants these on a first pick (level 0).
namespace {
constexpr int kChest = 10, kOil = 9;

std::vector<IdCount> Reserve(const PlayerConfig& pc) {
    std::vector<IdCount> out;
    for (int i = 0; i < pc.WeaponListCount(); ++i)
        out.push_back(pc.GetWeaponListData(i));
    return out;
}

std::vector<IdCount> Skills(const PlayerConfig& pc) {
    std::vector<IdCount> out;
    for (int i = 0; i < pc.SkillListCount(); ++i)
        out.push_back(pc.GetSkillListData(i));
    return out;
}

// Records what the HUD would be asked to redraw.
class HudEvents {
public:
    // The handler captures this, so the destructor has to remove it before seen goes; a later
    // event would otherwise write into a dead vector. seen is declared before m_id and so already
    // exists when the listener is registered.
    HudEvents()
        : m_id(GameEvents<HudUIRefreshItems>::AddListener(
              [this](HudUIRefreshItems e) { seen.push_back(e); })) {}
    ~HudEvents() { GameEvents<HudUIRefreshItems>::RemoveListener(m_id); }
    std::vector<HudUIRefreshItems> seen;

private:
    GameEvents<HudUIRefreshItems>::HandlerId m_id;
};

class PlayerConfigTest : public ::testing::Test {
protected:
    MatchFixture match;
    // Declared after match because members are initialised in declaration order and this refers
    // into the game match holds.
    PlayerConfig& pc = match.game().playerConfig;

    std::string LauncherSprite() const {
        const SpriteView* sprite = match.game().ballToLaunch->GetComponent<SpriteView>();
        return sprite && sprite->sprite() ? sprite->sprite()->path() : "";
    }
};
}  // namespace

TEST_F(PlayerConfigTest, FreshRecordAndLevelRanges) {
    PlayerConfig fresh;
    EXPECT_EQ(fresh.m_iPlayerLevel, 0);
    EXPECT_EQ(fresh.m_iExpValue, 0);
    EXPECT_EQ(fresh.m_iExpFullRange, 0);
    EXPECT_EQ(fresh.m_weapon, IdCount::DefaultBall());
    EXPECT_EQ(fresh.WeaponListCount(), 0);
    EXPECT_EQ(fresh.SkillListCount(), 0);
    EXPECT_TRUE(fresh.ThrowEnable());

    // Level reached -> full range.
    const std::vector<std::pair<int, int>> ranges = {{1, 200}, {2, 200},  {3, 200}, {4, 300},
                                                     {9, 300}, {10, 400}, {25, 400}};
    // Index of the first range not yet checked; the list must stay in ascending level order, and
    // unlisted levels such as 5 to 8 are checked only for level and experience.
    size_t next = 0;
    for (int level = 1; level <= 25; ++level) {
        // LevelUp stores its argument as the experience instead of adding it, so the value stays 7
        // through all 25 calls.
        fresh.LevelUp(7);
        EXPECT_EQ(fresh.m_iPlayerLevel, level);
        EXPECT_EQ(fresh.m_iExpValue, 7);
        if (next < ranges.size() && ranges[next].first == level) {
            EXPECT_EQ(fresh.m_iExpFullRange, ranges[next].second) << "level " << level;
            ++next;
        }
    }
    EXPECT_EQ(next, ranges.size());
}

// The gate acts as a counter that is open at 0 or less: false adds one, true takes one off. The
// calls run 1, 2, 1 (shut), 0 (open), -1, 0 (open), 1 (shut).
TEST_F(PlayerConfigTest, ThrowGateCountsWithoutClamping) {
    PlayerConfig gate;
    gate.EnableThrowBall(false);
    gate.EnableThrowBall(false);
    gate.EnableThrowBall(true);
    EXPECT_FALSE(gate.ThrowEnable());
    gate.EnableThrowBall(true);
    EXPECT_TRUE(gate.ThrowEnable());
    gate.EnableThrowBall(true);  // below 0: still open, and one close does not shut it
    gate.EnableThrowBall(false);
    EXPECT_TRUE(gate.ThrowEnable());
    gate.EnableThrowBall(false);
    EXPECT_FALSE(gate.ThrowEnable());
}

TEST_F(PlayerConfigTest, WeaponCountReduce) {
    HudEvents events;
    pc.WeaponCountReduce();  // the default ball is unlimited and silent
    EXPECT_EQ(pc.m_weapon, IdCount::DefaultBall());
    EXPECT_TRUE(events.seen.empty());

    pc.m_weapon = {3, 5};
    pc.WeaponCountReduce();
    EXPECT_EQ(pc.m_weapon, (IdCount{3, 4}));
    EXPECT_EQ(events.seen, std::vector<HudUIRefreshItems>{HudUIRefreshItems::WeaponCount});

    // Two reserve slots, the default ball parked in slot 1, the last stone in hand.
    pc.m_weapon = IdCount::DefaultBall();
    pc.AddBonus(kChest);
    pc.AddBonus(kChest);
    pc.m_weapon = IdCount::DefaultBall();
    pc.ExchangeWeapon(1);
    pc.m_weapon = {3, 1};
    // Writing m_weapon directly leaves the launcher alone, so its ball is set to match; otherwise
    // the sprite check below could pass without any change.
    match.game().ChangeBallToLaunch(3);
    ASSERT_EQ(Reserve(pc), (std::vector<IdCount>{IdCount::EmptySlot(), IdCount::DefaultBall()}));
    events.seen.clear();
    // The last stone goes from 1 to 0, so the ball moves from slot 1 back to the hand. Its slot
    // turns empty rather than being removed, and a single WeaponCount event covers the whole
    // change.
    pc.WeaponCountReduce();
    EXPECT_EQ(pc.m_weapon, IdCount::DefaultBall());
    EXPECT_EQ(Reserve(pc), (std::vector<IdCount>{IdCount::EmptySlot(), IdCount::EmptySlot()}));
    EXPECT_EQ(LauncherSprite(), "ball");
    EXPECT_EQ(events.seen, std::vector<HudUIRefreshItems>{HudUIRefreshItems::WeaponCount});
}

TEST_F(PlayerConfigTest, SkillCountReduceRemovesAnEmptySkill) {
    HudEvents events;
    pc.AddBonus(kOil);
    pc.AddBonus(7);  // Agile behind Oil, to see the list close up
    // A first Oil pick holds 60, so 59 reductions leave 1 and the next one removes the entry,
    // moving Agile up to index 0.
    for (int i = 0; i < 59; ++i)
        pc.SkillCountReduce(BonusType::Skill_Oil, HudUIRefreshItems::OilTime);
    EXPECT_EQ(Skills(pc), (std::vector<IdCount>{{kOil, 1}, {7, 5}}));
    events.seen.clear();
    pc.SkillCountReduce(BonusType::Skill_Oil, HudUIRefreshItems::OilTime);
    EXPECT_EQ(Skills(pc), (std::vector<IdCount>{{7, 5}}));
    EXPECT_EQ(events.seen, std::vector<HudUIRefreshItems>{HudUIRefreshItems::OilTime});
    pc.SkillCountReduce(BonusType::Skill_Oil, HudUIRefreshItems::OilTime);
    EXPECT_EQ(events.seen.size(), 1u);  // not held: nothing raised
    pc.SkillCountReduce(BonusType::Skill_Agile, HudUIRefreshItems::None);
    EXPECT_EQ(events.seen.back(), HudUIRefreshItems::None);  // raised whatever its value
}

TEST_F(PlayerConfigTest, QueriesAnswerZeroPairsAndMinusOne) {
    pc.AddBonus(kChest);
    pc.AddBonus(kChest);
    pc.AddBonus(kChest);
    pc.AddBonus(kOil);
    EXPECT_EQ(pc.GetWeaponListData(5), IdCount{});
    EXPECT_EQ(pc.GetWeaponListData(-1), IdCount{});
    EXPECT_EQ(pc.GetSkillListData(2), IdCount{});
    EXPECT_EQ(pc.GetSkillIndexByMagic(42), -1);
    EXPECT_EQ(pc.GetSkillIndexByMagic(kOil), 1);
    EXPECT_TRUE(pc.CheckHasSkill(BonusType::Skill_Chest));
    EXPECT_FALSE(pc.CheckHasSkill(BonusType::Skill_Magnet));
    // The slots are all still empty and share the id -2, so the search gives the first match; id 4
    // is in no slot.
    EXPECT_EQ(pc.GetWeaponIndexByID(-2), 0);
    EXPECT_EQ(pc.GetWeaponIndexByID(4), -1);

    pc.m_weapon = {2, 7};
    pc.ExchangeWeapon(1);
    EXPECT_EQ(pc.m_weapon, IdCount::EmptySlot());
    EXPECT_EQ(pc.GetWeaponListData(1), (IdCount{2, 7}));
}

TEST_F(PlayerConfigTest, ExchangeWeaponTradesWholePairs) {
    pc.m_weapon = {2, 5};
    pc.AddBonus(kChest);  // parks the default ball in slot 0
    pc.m_weapon = {2, 7};
    pc.ExchangeWeapon(0);
    EXPECT_EQ(pc.m_weapon, IdCount::DefaultBall());
    EXPECT_EQ(pc.GetWeaponListData(0), (IdCount{2, 7}));
}

namespace {
struct AddBonusCase {
    const char* name;
    std::function<void(PlayerConfig&)> setup;
    int pick;
    bool granted;
    IdCount hand;
    std::vector<IdCount> reserve;
    std::vector<IdCount> skills;
    const char* launcher;  // null: unchanged from the setup
};

// Defined before kAddBonusCases because its rows copy these values, and such objects in one file
// are initialised in order of definition.
const IdCount kBall = IdCount::DefaultBall();
const IdCount kEmpty = IdCount::EmptySlot();

// Chest slots holding the given pairs, then the hand.
std::function<void(PlayerConfig&)> Holding(std::vector<IdCount> slots, IdCount hand) {
    return [slots, hand](PlayerConfig& pc) {
        // With the ball in hand the chests open empty slots; with a special weapon in hand the
        // first chest would park the ball in slot 0.
        pc.m_weapon = kBall;
        for (size_t i = 0; i < slots.size(); ++i)
            pc.AddBonus(kChest);
        for (size_t i = 0; i < slots.size(); ++i) {
            // Each pair reaches its slot through the hand: for slots {3, 5} and empty with hand
            // {2, 1}, {3, 5} is swapped into slot 0, the empty pair into slot 1, and {2, 1} is set
            // last.
            pc.m_weapon = slots[i];
            pc.ExchangeWeapon(static_cast<int>(i));
        }
        pc.m_weapon = hand;
    };
}

// A first pick is worth 8 throws for weapons 2 and 3 and 20 for 4, so {3, 2} grows to {3, 10} and
// a reserve {3, 5} to {3, 13}. With a chest, a new weapon keeps the ball even at the cost of a
// reserve one: with {3, 5} in the only slot and the ball in hand, picking 4 overwrites {3, 5} with
// the ball.
const std::vector<AddBonusCase> kAddBonusCases = {
    {"unknown id", [](PlayerConfig&) {}, 42, false, kBall, {}, {}, nullptr},
    {"weapon without a level value", [](PlayerConfig&) {}, 1, false, kBall, {}, {}, nullptr},
    {"new weapon replaces the ball", [](PlayerConfig&) {}, 2, true, {2, 8}, {}, {}, "bombtolaunch"},
    {"same weapon adds throws",
     [](PlayerConfig& pc) {
         pc.m_weapon = {3, 2};
     },
     3,
     true,
     {3, 10},
     {},
     {},
     nullptr},
    {"new weapon drops the special one",
     [](PlayerConfig& pc) {
         pc.m_weapon = {3, 2};
     },
     4,
     true,
     {4, 20},
     {},
     {},
     "snowball"},
    {"first chest parks the ball",
     [](PlayerConfig& pc) {
         pc.m_weapon = {2, 5};
     },
     kChest,
     true,
     {2, 5},
     {kBall},
     {{kChest, 1}},
     nullptr},
    {"first chest with the ball in hand",
     [](PlayerConfig&) {},
     kChest,
     true,
     kBall,
     {kEmpty},
     {{kChest, 1}},
     nullptr},
    {"second chest opens one more slot",
     [](PlayerConfig& pc) {
         pc.m_weapon = {2, 5};
         pc.AddBonus(kChest);
     },
     kChest,
     true,
     {2, 5},
     {kBall, kEmpty},
     {{kChest, 2}},
     nullptr},
    {"chest: empty slot takes the ball",
     Holding({kEmpty}, kBall),
     4,
     true,
     {4, 20},
     {kBall},
     {{kChest, 1}},
     "snowball"},
    {"chest: full slots, ball in hand",
     Holding({{3, 5}}, kBall),
     4,
     true,
     {4, 20},
     {kBall},
     {{kChest, 1}},
     "snowball"},
    {"chest: full slots, special in hand",
     Holding({kBall}, {3, 5}),
     4,
     true,
     {4, 20},
     {kBall},
     {{kChest, 1}},
     "snowball"},
    {"chest: reserve weapon adds throws",
     Holding({{3, 5}, kEmpty}, {2, 1}),
     3,
     true,
     {2, 1},
     {{3, 13}, kEmpty},
     {{kChest, 2}},
     nullptr},
    {"skill adds to its count",
     [](PlayerConfig& pc) { pc.AddBonus(kOil); },
     kOil,
     true,
     kBall,
     {},
     {{kOil, 120}},
     nullptr},
};
}  // namespace

TEST_F(PlayerConfigTest, AddBonusCases) {
    for (const AddBonusCase& c : kAddBonusCases) {
        SCOPED_TRACE(c.name);
        // The assignment yields the game's own record, so the pick acts on the live game without
        // anything left from earlier rows.
        PlayerConfig& record = match.game().playerConfig = PlayerConfig{};
        c.setup(record);
        // The setups may write m_weapon directly, so the launcher is brought into line first;
        // before is read after this, so that rows with a null launcher compare with the setup's
        // ball.
        match.game().ChangeBallToLaunch(record.m_weapon.id);
        const std::string before = LauncherSprite();
        EXPECT_EQ(record.AddBonus(c.pick), c.granted);
        EXPECT_EQ(record.m_weapon, c.hand);
        EXPECT_EQ(Reserve(record), c.reserve);
        EXPECT_EQ(Skills(record), c.skills);
        EXPECT_EQ(LauncherSprite(), c.launcher ? std::string(c.launcher) : before);
    }
}

TEST_F(PlayerConfigTest, SelectionCountsAndLevels) {
    // An id never selected answers -1, yet its first selection makes it 1, not 0.
    EXPECT_EQ(pc.GetSelectedBonusCount(6), -1);
    pc.AddSelectedBonusCount(6);
    pc.AddSelectedBonusCount(8);
    pc.AddSelectedBonusCount(6);
    EXPECT_EQ(pc.GetSelectedBonusCount(6), 2);
    EXPECT_EQ(pc.GetSelectedBonusCount(8), 1);

    // Raising 11 or -1 is ignored and their level reads -1, while 5, accepted but never raised,
    // reads 0.
    pc.AddBonusLevel(11);
    pc.AddBonusLevel(-1);
    EXPECT_EQ(pc.GetBonusLevel(11), -1);
    EXPECT_EQ(pc.GetBonusLevel(-1), -1);
    for (int i = 0; i < 3; ++i)
        pc.AddBonusLevel(6);
    EXPECT_EQ(pc.GetBonusLevel(6), 3);
    EXPECT_EQ(pc.GetBonusLevel(5), 0);
    // A raised level picks the next level's value (a whole table has one for every level).
    pc.AddBonusLevel(2);
    EXPECT_TRUE(pc.AddBonus(2));
}
