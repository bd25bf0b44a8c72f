#include "tests/support/MatchFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/King.h"
#include "core/MainGame.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/Scenes.h"

namespace {
// A bonus table with known first level values: weapons 0 to 5 grant 10, -1 (never granted),
// 8, 8, 20 and 5 throws; the skills 6 to 10 grant 1, 5, 1, 60 and 1.
const char* const kBonusTable = R"(<root><TQ7BonusConfig>
<TQ7BonusDatas><ID>0</ID><icon>icon_bigball</icon><name>n0</name><desc>d0</desc><type>0</type><magic>0</magic><levelVal><item>10</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>1</ID><icon>icon_wood</icon><name>n1</name><desc>d1</desc><type>0</type><magic>1</magic><levelVal><item>-1</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>2</ID><icon>icon_bomb</icon><name>n2</name><desc>d2</desc><type>0</type><magic>2</magic><levelVal><item>8</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>3</ID><icon>icon_stone</icon><name>n3</name><desc>d3</desc><type>0</type><magic>3</magic><levelVal><item>8</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>4</ID><icon>icon_snowball</icon><name>n4</name><desc>d4</desc><type>0</type><magic>4</magic><levelVal><item>20</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>5</ID><icon>icon_poison</icon><name>n5</name><desc>d5</desc><type>0</type><magic>5</magic><levelVal><item>5</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>6</ID><icon>icon_magnet</icon><name>n6</name><desc>d6</desc><type>1</type><magic>6</magic><levelVal><item>1</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>7</ID><icon>icon_agile</icon><name>n7</name><desc>d7</desc><type>1</type><magic>7</magic><levelVal><item>5</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>8</ID><icon>icon_life</icon><name>n8</name><desc>d8</desc><type>1</type><magic>8</magic><levelVal><item>1</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>9</ID><icon>icon_oil</icon><name>n9</name><desc>d9</desc><type>1</type><magic>9</magic><levelVal><item>60</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>10</ID><icon>icon_chest</icon><name>n10</name><desc>d10</desc><type>1</type><magic>10</magic><levelVal><item>1</item></levelVal></TQ7BonusDatas>
</TQ7BonusConfig></root>
)";

// Per process, since test programs run side by side.
std::filesystem::path FixtureRoot() {
    return std::filesystem::temp_directory_path() /
           ("crownkeep_match_fixture_" + std::to_string(::getpid()));
}

std::filesystem::path DataRoot() {
    std::filesystem::path root = FixtureRoot();
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data" / "bonusconfig.xml") << kBonusTable;
    return root;
}
}  // namespace

MatchFixture::MatchFixture(Options options) {
    Resources::SetRoots(DataRoot().string());
    // A fresh store for every fixture: no finished match counted yet.
    const std::filesystem::path prefs = FixtureRoot() / "prefs";
    PlayerPrefs::SetDirectory(prefs.string());
    PlayerPrefs::Close();
    std::filesystem::remove(prefs / PlayerPrefs::kFileName);
    SceneManager::RegisterScene("MatchFixture", [this, options] {
        Scenes::BuildPersistentServices();
        ctx = GameSceneContext{};
        BattlefieldBuilder::Build(ctx);
        // The arcade starts the match: with no finished match stored, on the first frame.
        if (options.bStartMatch)
            ArcadeBuilder::Build(ctx);
    });
    t.LoadScene("MatchFixture");
    engine().FlushDestroyed();
    t.Frames(1);
}

MatchFixture::~MatchFixture() {
    Resources::SetRoots("");
    PlayerPrefs::Close();
}

MainGame& MatchFixture::game() const {
    return *ctx.mainGame;
}

King& MatchFixture::king() const {
    return *ctx.king;
}

Vec2 MatchFixture::ScreenPoint(Vec2 world) const {
    return ctx.gameCamera->WorldToScreenPoint(world).xy();
}

void MatchFixture::TapWorld(Vec2 world) {
    t.Tap(ScreenPoint(world));
}

std::vector<GameObject*> MatchFixture::Named(const std::string& sName) const {
    std::vector<GameObject*> out;
    for (const auto& o : Engine::Current().Objects())
        if (o->name == sName && !o->IsDestroying())
            out.push_back(o.get());
    return out;
}

int MatchFixture::SoundCount(const std::string& sName) const {
    const AudioSystem* audio = Engine::Current().GetSystem<AudioSystem>();
    return audio ? audio->CountPlayed("sound/" + sName) : 0;
}
