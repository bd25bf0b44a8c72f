#include "tests/support/FixtureFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "data/ProfileConfig.h"
#include "kinds/BonusType.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"

std::string FixtureFolder::BonusTable(const std::vector<int>& firstLevelValues) {
    static const char* const kIcons[] = {
        "icon_bigball", "icon_wood",  "icon_bomb", "icon_stone", "icon_snowball", "icon_poison",
        "icon_magnet",  "icon_agile", "icon_life", "icon_oil",   "icon_chest"};
    constexpr int kFirstSkill = 6;
    std::string table = "<root><TQ7BonusConfig>\n";
    for (size_t i = 0; i < firstLevelValues.size() && i < std::size(kIcons); ++i) {
        const std::string id = std::to_string(i);
        table += "<TQ7BonusDatas><ID>" + id + "</ID><icon>" + kIcons[i] + "</icon><name>n" + id +
                 "</name><desc>d" + id + "</desc><type>" +
                 (static_cast<int>(i) < kFirstSkill ? "0" : "1") + "</type><magic>" + id +
                 "</magic><levelVal>";
        // The first level's value at every level: the table is whole, as the checker wants.
        for (int level = 0; level < ProfileConfig::kBonusLevels; ++level)
            table += "<item>" + std::to_string(firstLevelValues[i]) + "</item>";
        table += "</levelVal></TQ7BonusDatas>\n";
    }
    return table + "</TQ7BonusConfig></root>\n";
}

namespace {
std::filesystem::path g_root;  // the folder of the running fixture, removed when it ends
}  // namespace

void FixtureFolder::Prepare(const std::string& sFixture, const std::string& sBonusTable) {
    const std::filesystem::path root = g_root =
        std::filesystem::temp_directory_path() /
        ("crownkeep_" + sFixture + "_fixture_" + std::to_string(::getpid()));
    // A folder already at this name is left by an earlier process that had our number and
    // did not end cleanly: its profile must not leak into this fixture.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data" / "bonusconfig.xml") << sBonusTable;
    // The shipped texts, and the table's keys as their own texts, so a card shows "n3".
    for (const char* sLanguage : {"language1.xml", "language2.xml"}) {
        std::ifstream in(std::filesystem::path(CROWNKEEP_ASSET_DIR) / "data" / sLanguage);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string keys;
        for (int id = 0; id < static_cast<int>(BonusType::Count); ++id)
            for (const std::string& key : {"n" + std::to_string(id), "d" + std::to_string(id)})
                keys += "<item><first>" + key + "</first><second>" + key + "</second></item>\n";
        const size_t end = text.rfind("</Language>");
        if (end != std::string::npos)
            text.insert(end, keys);
        std::ofstream(root / "data" / sLanguage) << text;
    }
    Resources::SetRoots(root.string());
    KeyValueStore::SetDirectory((root / "prefs").string());
    KeyValueStore::Close();
    std::filesystem::remove(root / "prefs" / KeyValueStore::kFileName);
}

void FixtureFolder::Release() {
    Resources::SetRoots("");
    KeyValueStore::Close();
    std::error_code ec;
    // Without a preceding Prepare there is nothing to delete. The error code keeps a failed
    // removal from throwing, which matters because fixtures call this from their destructors.
    if (!g_root.empty())
        std::filesystem::remove_all(g_root, ec);
    g_root.clear();
}
