#pragma once
#include <string>
#include <vector>

// The data folder and player store of a scene fixture, one per fixture name and process,
// since test programs run side by side.
class FixtureFolder {
public:
    // A bonus table of the eleven bonuses (weapons 0 to 5, skills 6 to 10), each with the given
    // value at every level. Names and descriptions are the keys "n{id}" and "d{id}".
    static std::string BonusTable(const std::vector<int>& firstLevelValues);

    // Writes the bonus table into a fresh data folder, with the shipped language files that
    // also give its keys, points Resources at it and opens an empty player store there (no
    // record, no finished match).
    static void Prepare(const std::string& sFixture, const std::string& sBonusTable);
    // Resources back to the shipped data, the store closed.
    static void Release();
};
