#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "data/BattleConfig.h"
#include "data/BonusConfig.h"
#include "data/LanguageConfig.h"
#include "platform/services/Resources.h"

// Checks the data files against what the game needs of them, beyond what loading enforces.
// Each problem is written as one line, "file: element: problem", and counted.
class DataChecker {
public:
    DataChecker() = delete;

    // Larger than any table the game could need: a file past it is refused, never read (the
    // game reads none larger).
    static constexpr std::uintmax_t kMaxFileBytes = Resources::kMaxTextBytes;

    // Waves with entries and a positive length; entry IDs given once; kinds in range (soldiers
    // 0 to 5, sorcerers 6 and 7); a kind list for every positive cap and every charge; at most
    // two sorcerers.
    static int CheckBattleTable(const BattleConfig& battle, const std::string& sFile,
                                std::ostream& out);
    // Rows 0 to 10 and no others, id = magic = the bonus type, weapons 0 to 5 and skills 6 to
    // 10, an icon whose sprites exist, name and description keys, a value for every level and
    // a usable level-0 value.
    static int CheckBonusTable(const BonusConfig& bonus, const std::string& sFile,
                               std::ostream& out);
    // Every key the screens look up (TextKeys) and every bonus name and description key present;
    // format keys with their placeholder.
    static int CheckLanguageTable(const LanguageConfig& language, const BonusConfig& bonus,
                                  const std::string& sFile, std::ostream& out);
    // Loads and checks battleconfig.xml, bonusconfig.xml and every languageN.xml of `sDir`
    // (language1.xml, the default, must exist).
    static int CheckDataFolder(const std::string& sDir, std::ostream& out);
};
