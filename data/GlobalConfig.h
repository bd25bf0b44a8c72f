#pragma once
#include <string>

#include "data/BattleConfig.h"
#include "data/BonusConfig.h"
#include "data/LanguageConfig.h"
#include "data/ProfileConfig.h"
#include "platform/core/SingletonBehaviour.h"

// Owns the game's read-only tables and the player profile for the whole run. Loads the
// tables once when its scene starts, then survives scene loads.
class GlobalConfig : public SingletonBehaviour<GlobalConfig> {
    CK_BEHAVIOUR(GlobalConfig, SingletonBehaviour<GlobalConfig>)
public:
    ProfileConfig& profileConfig() { return m_profileCfg; }
    const BonusConfig& bonusConfig() const { return m_bonusCfg; }
    const BattleConfig& GetBattleConfig() const { return m_battleCfg; }
    std::string GetLanguageString(const std::string& sKey) const {
        return m_languageCfg.GetLanguageString(sKey);
    }
    // The running holder's text for a key; the key itself when there is no holder.
    static std::string Language(const std::string& sKey);
    const BonusConfig::BonusData* GetBonusData(int iID) const {
        return m_bonusCfg.GetBonusData(iID);
    }
    int GetBonusIDByMagic(int iMagic) const { return m_bonusCfg.GetIDByMagic(iMagic); }

    // A data file failed to load or check: the first problem (and how many more), for the
    // title screen's notice; empty when everything loaded sound.
    const std::string& LoadProblem() const { return m_sLoadProblem; }
    // Whether a match can be played on the loaded data: it has waves. A match without them
    // would be won at once.
    bool Playable() const;
    // Loads another language table at once (the title screen's language choice).
    bool ReloadLanguage(int iLangIndex);

protected:
    void Start() override;

private:
    ProfileConfig m_profileCfg;
    LanguageConfig m_languageCfg;
    BonusConfig m_bonusCfg;
    BattleConfig m_battleCfg;
    std::string m_sLoadProblem;
};
