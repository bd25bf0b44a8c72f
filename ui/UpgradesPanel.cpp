/*
 * Open makes the node active, and OnActivate then fills the whole screen from the stored profile;
 * a purchase attempt fills it again. Show reads the coins once and hands them to ShowRow, which
 * takes each bonus's price and level rules from Upgrades. The index in rows is the bonus id, so
 * the wired rows must stand in the order of those ids. A negative price marks the top level
 * throughout.
 */
#include "ui/UpgradesPanel.h"

#include <string>

#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "data/Upgrades.h"
#include "kinds/BonusType.h"
#include "kinds/TextKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TextFormat.h"

CK_METHODS(UpgradesPanel)

namespace {
void PlaySound(const char* sName) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sName);
}

// The words for what a pick of the bonus grants ("Throws: {0}"), by kind and role; none for
// the magnet, whose pick grants no amount.
const char* AmountKey(const BonusConfig::BonusData& row) {
    // Tested before m_iMagic, so a weapon gets the throws text whatever its m_iMagic holds.
    if (row.m_iType == static_cast<int>(BonusKind::Weapon))
        return TextKeys::UpgradeThrows;
    switch (static_cast<BonusType>(row.m_iMagic)) {
        case BonusType::Skill_Agile:
            return TextKeys::UpgradeQuickThrows;
        case BonusType::Skill_Life:
            return TextKeys::UpgradeFakeKings;
        case BonusType::Skill_Oil:
            return TextKeys::UpgradeSeconds;
        case BonusType::Skill_Chest:
            return TextKeys::UpgradeSlots;
        default:
            return nullptr;
    }
}

// What the next level grants beside what this one does ("Throws: 15 → 18"); the top level's
// alone.
std::string NextLevelText(const BonusConfig::BonusData& row, int iLevel) {
    const char* sKey = AmountKey(row);
    if (!sKey || !Upgrades::HasLevels(row))
        return GlobalConfig::Language(TextKeys::UpgradeSame);
    std::string sValues = std::to_string(row.GetLevelValue(iLevel));
    // A negative price means no level follows, so the value at iLevel + 1 is not looked up there.
    if (Upgrades::Price(iLevel) >= 0)
        sValues += " → " + std::to_string(row.GetLevelValue(iLevel + 1));
    // The amounts go in as one text argument, so a single {0} in the language string takes one
    // number or the pair with its arrow.
    return TextFormat::Format(GlobalConfig::Language(sKey), {sValues});
}
}  // namespace

void UpgradesPanel::OnActivate() {
    Show();
}

void UpgradesPanel::Open() {
    PlaySound("click");
    // Clears the message a failed purchase left on an earlier visit; Show does not touch the
    // status text.
    if (Text* t = status.get())
        t->SetText("");
    node().SetActive(true);
}

void UpgradesPanel::Close() {
    PlaySound("click");
    node().SetActive(false);
}

void UpgradesPanel::OnBuyClick(int iBonusID) {
    GlobalConfig* config = GlobalConfig::Instance();
    const BonusConfig::BonusData* row = config ? config->GetBonusData(iBonusID) : nullptr;
    if (!row)
        return;
    // Read before Buy, which raises the stored level on success and with it the price; the log
    // line reads the level again afterwards to name the new one.
    const int price = Upgrades::Price(config->profileConfig().GetBonusLevel(iBonusID));
    const KeyValueStore::TradeResult result = Upgrades::Buy(config->profileConfig(), *row);
    if (result == KeyValueStore::TradeResult::Done)
        Log::Line("Upgrade bought: bonus " + std::to_string(iBonusID) + " to level " +
                  std::to_string(config->profileConfig().GetBonusLevel(iBonusID)) + " for " +
                  std::to_string(price) + " coins");
    PlaySound(result == KeyValueStore::TradeResult::Done ? "gem" : "click");
    if (Text* t = status.get())
        t->SetText(result == KeyValueStore::TradeResult::Unsaved
                       ? GlobalConfig::Language(TextKeys::UpgradeNotSaved)
                       : "");
    // Whatever came of it, the screen shows what is stored now: another copy of the game may
    // have bought or earned in the meantime.
    Show();
}

void UpgradesPanel::Show() {
    GlobalConfig* config = GlobalConfig::Instance();
    const int iCoins = config ? config->profileConfig().Coins() : 0;
    if (Text* t = coins.get())
        t->SetText(std::to_string(iCoins));
    for (size_t id = 0; id < rows.size(); ++id)
        ShowRow(static_cast<int>(id), rows[id], iCoins);
}

void UpgradesPanel::ShowRow(int iBonusID, Row& row, int iCoins) {
    GlobalConfig* config = GlobalConfig::Instance();
    const BonusConfig::BonusData* data = config ? config->GetBonusData(iBonusID) : nullptr;
    // A table without the row (damaged data) shows no row for it.
    if (Node* root = row.root.get())
        root->SetActive(data != nullptr);
    // Past this point config is set too, as data can only come from it.
    if (!data)
        return;
    const int level = config->profileConfig().GetBonusLevel(iBonusID);
    const int price = Upgrades::Price(level);
    const bool bLevels = Upgrades::HasLevels(*data);
    if (Image* icon = row.icon.get())
        icon->SetSprite(Resources::LoadSprite(data->m_sIcon + "_m"));
    if (Text* t = row.name.get())
        t->SetText(GlobalConfig::Language(data->m_sName));
    for (int k = 0; k < kStars; ++k)
        if (Image* star = row.stars[static_cast<size_t>(k)].get()) {
            star->node().SetActive(bLevels);
            // Level 2 lights stars 0 and 1 and leaves star 2 gray; level 0 leaves them all gray.
            star->SetSprite(Resources::LoadSprite(level > k ? "staricon" : "graystaricon"));
        }
    if (Text* t = row.next.get())
        t->SetText(NextLevelText(*data, level));
    if (Button* buy = row.buy.get()) {
        buy->node().SetActive(bLevels);
        // The sign needs its own test, because a negative price would pass the coins test even
        // with 0 coins. At a price of 80, 79 coins leave the button off and 80 switch it on.
        buy->interactable = price >= 0 && iCoins >= price;
    }
    if (Text* t = row.price.get())
        t->SetText(price >= 0 ? std::to_string(price)
                              : GlobalConfig::Language(TextKeys::UpgradeMax));
    if (Node* coin = row.priceCoin.get())
        coin->SetActive(price >= 0);
}
