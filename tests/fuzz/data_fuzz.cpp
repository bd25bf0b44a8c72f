// Fuzzes the XML reader and the three table loaders with arbitrary text. Anything other than a
// DataLoadError escaping a loader, any read outside the text and any broken invariant is a
// finding. Seed it with the shipped data files (assets/data) and data_fuzz.dict.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BattleConfig.h"
#include "data/BonusConfig.h"
#include "data/DataChecker.h"
#include "data/DataLoadError.h"
#include "data/LanguageConfig.h"
#include "data/XML.h"
#include "kinds/BonusType.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzCheck.h"

using XMLParse::XML;
using XMLParse::XMLTag;

namespace {

// Calls the tag's own queries and checks that their answers agree: a copy has as many children, a
// tag equals itself, and what a search by name finds bears that name. The attribute lookups have
// no expected answer and are run only for what they might read.
void ExerciseTag(const XMLTag& tag) {
    const std::string text = tag.ToString();
    Require(!text.empty());
    const std::unique_ptr<XMLTag> copy = tag.copy();
    Require(copy->insideTags.size() == tag.insideTags.size());
    Require(tag.perfectlyEquals(tag));
    const std::string sName = tag.name.value_or("");
    for (const XMLTag* found : tag.allInside(sName, true))
        Require(found->name == sName);
    if (XMLTag* first = tag.inside(sName, true))
        Require(first->name == sName && first->depth() >= 0);
    tag.attributeValue(sName);
    tag.attributeIndex(sName);
    // The content is arbitrary text, so these two exceptions are fair answers for a number that
    // cannot be read or is out of range. Any other one escapes and ends the run.
    try {
        tag.contentToFloat();
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

// Parses the text once in its own order and once sorted, then through the two calls that give a
// single tag.
void ExerciseReader(const std::string& text) {
    for (const auto& tag : XML::parseXmlList(text))
        ExerciseTag(*tag);
    const std::vector<std::unique_ptr<XMLTag>> sorted = XML::parseXmlList(text, true);
    Require(std::is_sorted(sorted.begin(), sorted.end(),
                           [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; }));
    // Sorting must reach the children as well. A lookup by name has to work on the sorted list, so
    // the last child, which is known to be there, must be found by its own name.
    for (const auto& tag : sorted) {
        Require(std::is_sorted(tag->insideTags.begin(), tag->insideTags.end(),
                               [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; }));
        if (!tag->insideTags.empty()) {
            const std::string sName = tag->insideTags.back()->name.value_or("");
            Require(tag->IndexOf(sName) >= 0);
            Require(!tag->allInside(sName).empty());
        }
    }
    // Both results are used without a null check: even for empty or broken text a tag has to come
    // back.
    XML::parseAsXML(text)->ToString();
    XML::parseXmlString(text)->ToString();
}

// Each table is queried and checked even after its load was refused, so a loader that throws must
// still leave a table that can be used.
void ExerciseLoaders(const std::string& text) {
    std::ostringstream sink;
    BattleConfig battle;
    try {
        battle.LoadFromText(text, "data/battleconfig");
    } catch (const DataLoadError&) {
    }
    // Runs from one before the first wave to one past the last, so indexes outside the table are
    // asked for too.
    for (int iWave = -1; iWave <= battle.WaveCount(); ++iWave) {
        battle.GetWaveTime(iWave);
        const int iData = battle.GetRandomWaveDataIndex(iWave);
        // An index above 0 must lie inside the wave's data, while -1 and 0 are accepted even for a
        // wave without any: with 3 entries -1 to 2 pass, with none only -1 and 0.
        Require(iData >= -1 && (iData <= 0 || iData < battle.GetWaveDataCount(iWave)));
        battle.GetWaveData(iWave, iData);
    }
    DataChecker::CheckBattleTable(battle, "data/battleconfig", sink);

    BonusConfig bonus;
    try {
        bonus.LoadFromText(text, "data/bonusconfig");
    } catch (const DataLoadError&) {
    }
    // BonusType::Count is one past the last id, and -1 one before the first.
    for (int iID = -1; iID <= static_cast<int>(BonusType::Count); ++iID) {
        if (const BonusConfig::BonusData* row = bonus.GetBonusData(iID))
            row->GetLevelValue(0);
        bonus.GetIDByMagic(iID);
    }
    DataChecker::CheckBonusTable(bonus, "data/bonusconfig", sink);

    LanguageConfig language;
    try {
        language.LoadFromText(text, "data/language1");
    } catch (const DataLoadError&) {
    }
    DataChecker::CheckLanguageTable(language, bonus, "data/language1", sink);
}

}  // namespace

// Both exercises get the same bytes. The text is built with its size because the input has no
// closing NUL and may hold NUL bytes inside.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loaders log every value they bring into range: kept quiet and short, run after run.
    Log::SetEcho(false);
    Log::Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExerciseReader(text);
    ExerciseLoaders(text);
    return 0;
}
