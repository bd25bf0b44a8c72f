/*
 * Fills one bonus card and carries out its pick. Initialize looks up the bonus row and sets icon,
 * name, description, stars and ad mark from it and the player's current counts; it must run first,
 * because a click acts on the row and ad flag it stored. A click either grants the bonus at once
 * or, for an ad-marked card, hands the grant to the ad manager as a callback. Both ways meet in
 * OnClickProc, which updates the player, triggers the bonus's effect, closes the panel and resumes
 * the game.
 */
#include "ui/ChooseBonusButton.h"

#include <string>

#include "ads/AdManager.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "data/Upgrades.h"
#include "kinds/TextKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/TextFormat.h"
#include "ui/WeaponPanel.h"

CK_METHODS(ChooseBonusButton)

namespace {
constexpr int kStarCount = 3;

// The value suffix of a card's name, by kind and magic: what a pick grants at the bonus's level.
std::string NameSuffix(const BonusConfig::BonusData& row, int iLevel, int iSelectedCount) {
    const int iValue = row.GetLevelValue(iLevel);
    // Weapon rows are settled by type before the magic is looked at, so their magic never affects
    // the suffix.
    if (row.m_iType == static_cast<int>(BonusKind::Weapon))
        return TextFormat::Format(" x {0}", {iValue});
    switch (static_cast<BonusType>(row.m_iMagic)) {
        case BonusType::Skill_Agile:
        case BonusType::Skill_Life:
            return TextFormat::Format(" x {0}", {iValue});
        case BonusType::Skill_Magnet:
        case BonusType::Skill_Chest:
            // Shows the level this pick would reach: with 2 earlier picks it reads 3, while 0
            // picks, or the -1 passed when there is no game, read 1.
            return TextFormat::Format(GlobalConfig::Language(TextKeys::LevelTxt),
                                      {iSelectedCount > 0 ? iSelectedCount + 1 : 1});
        case BonusType::Skill_Oil:
            return TextFormat::Format(GlobalConfig::Language(TextKeys::BonusSec), {iValue});
        default:
            return {};
    }
}
// A bracketed suffix stands a space apart from the name ("Oil (60s)"); a full-width bracket
// carries its own space.
std::string Spaced(const std::string& sSuffix) {
    // Only an ASCII bracket matches, so suffixes such as " x 3", which bring their own space, pass
    // through unchanged, as does an empty one.
    return !sSuffix.empty() && sSuffix[0] == '(' ? " " + sSuffix : sSuffix;
}
}  // namespace

void ChooseBonusButton::Initialize(int iBonusID, bool bAD) {
    m_iBonusID = iBonusID;
    GlobalConfig* config = GlobalConfig::Instance();
    m_bonusData = config ? config->GetBonusData(iBonusID) : nullptr;
    if (!m_bonusData)
        return;
    const BonusConfig::BonusData& row = *m_bonusData;
    MainGame* game = MainGame::Instance();

    if (Image* icon = imgIcon.get()) {
        icon->SetSprite(Resources::LoadSprite(row.m_sIcon));
        icon->SetNativeSize();
    }
    const int iSelected = game ? game->playerConfig.GetSelectedBonusCount(iBonusID) : -1;
    const int iLevel = game ? game->playerConfig.GetBonusLevel(iBonusID) : 0;
    if (Text* name = txtName.get())
        name->SetText(GlobalConfig::Language(row.m_sName) +
                      Spaced(NameSuffix(row, iLevel, iSelected)));
    if (Text* desc = txtDesc.get())
        desc->SetText(GlobalConfig::Language(row.m_sDesc));

    // A bonus that grants the same at every level has no stars to fill.
    const bool bLevels = Upgrades::HasLevels(row);
    for (int k = 0; k < kStarCount && k < static_cast<int>(listStarIcons.size()); ++k)
        if (Image* star = listStarIcons[static_cast<size_t>(k)].get()) {
            star->node().SetActive(bLevels);
            // Stars fill from the left: at level 2, k = 0 and 1 are lit and k = 2 is gray.
            star->SetSprite(Resources::LoadSprite(iLevel > k ? "staricon" : "graystaricon"));
        }

    m_bAD = bAD;
    if (Image* mark = imgAD.get())
        mark->node().SetActive(m_bAD);
}

void ChooseBonusButton::OnClick() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
    if (!m_bAD) {
        OnClickProc();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warning("ChooseBonusButton: no rewarded-video gateway for an ad-marked choice");
        return;
    }
    // The reward may arrive after this button is gone, so the callback goes through a Ref and
    // grants nothing if it has become null.
    ads->ShowRewardVideoAd([self = Ref<ChooseBonusButton>(this)] {
        if (ChooseBonusButton* button = self.get())
            button->OnClickProc();
    });
}

void ChooseBonusButton::OnClickProc() {
    MainGame* game = MainGame::Instance();
    if (!game || !m_bonusData)
        return;
    const BonusConfig::BonusData& row = *m_bonusData;
    PlayerConfig& player = game->playerConfig;
    GameUIManager* ui = GameUIManager::Instance();

    // Added before the HUD refresh and the level lookup below, so both run with the pick already
    // counted.
    player.AddBonus(row.m_iID);
    const BonusType magic = static_cast<BonusType>(row.m_iMagic);
    if (row.m_iType == static_cast<int>(BonusKind::Weapon) || magic == BonusType::Skill_Agile ||
        magic == BonusType::Skill_Oil)
        if (GameHudUI* hud = ui ? ui->GameHUD() : nullptr)
            hud->UpdateAllBonusCount();
    // These effects go by magic alone, whatever the row's type.
    if (magic == BonusType::Skill_Oil) {
        game->ShowTowerOil();
    } else if (magic == BonusType::Skill_Life) {
        // A fake king for each life the pick grants at its level.
        for (int i = row.GetLevelValue(player.GetBonusLevel(row.m_iID)); i > 0; --i)
            game->EnableFakeKing();
    } else if (magic == BonusType::Skill_Chest) {
        if (WeaponPanel* panel = ui ? ui->GetWeaponPanel() : nullptr)
            panel->Show();
    }
    if (ui)
        ui->HideChooseBonusPanel();
    game->ResumeGame();
    // Feeds the level shown for magnet and chest cards the next time Initialize reads the count.
    player.AddSelectedBonusCount(row.m_iID);
}
