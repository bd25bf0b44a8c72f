#include "ui/WeaponPanelButton.h"

#include <string>

#include "core/GameEvents.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

CK_METHODS(WeaponPanelButton)

namespace {
// The medium icon of a weapon: the plain ball's own, or the table's icon name with "_m".
std::string MediumIcon(int iWeaponID) {
    if (iWeaponID == IdCount::kDefaultBallId)
        return "ballicon_m";
    GlobalConfig* config = GlobalConfig::Instance();
    const auto* row = config ? config->GetBonusData(iWeaponID) : nullptr;
    // Without a config or a table row the name is empty.
    return row ? row->m_sIcon + "_m" : std::string();
}

// Drawn over an empty slot's well so it recedes behind the slots that hold a weapon.
const Color kEmptyShade{0.12f, 0.08f, 0.04f, 0.55f};

// The slot's own picture takes the taps; clear over a full slot, the shade over an empty one.
void SetShade(WeaponPanelButton& slot, bool bEmpty) {
    if (Image* well = slot.GetComponent<Image>())
        well->SetColor(bEmpty ? kEmptyShade : Color::clear());
}

void SetShown(const Ref<Image>& image, bool bShow) {
    if (Image* i = image.get())
        i->node().SetActive(bShow);
}

void SetShown(const Ref<Text>& text, bool bShow) {
    if (Text* t = text.get())
        t->node().SetActive(bShow);
}
}  // namespace

void WeaponPanelButton::UpdateContent(int iWeaponID, int iCount) {
    if (Image* icon = imgIcon.get()) {
        icon->SetSprite(Resources::LoadSprite(MediumIcon(iWeaponID)));
        icon->SetNativeSize();
    }
    if (Text* count = txtCount.get())
        count->SetText(iCount == -1 ? "∞" : std::to_string(iCount));
    node().SetActive(true);
    if (IsEmpty()) {
        SetShown(imgIcon, true);
        SetShown(txtCount, true);
        SetShade(*this, false);
    }
}

void WeaponPanelButton::SetEmpty() {
    node().SetActive(true);
    SetShown(imgIcon, false);
    SetShown(txtCount, false);
    SetShade(*this, true);
}

bool WeaponPanelButton::IsEmpty() const {
    const Image* icon = imgIcon.get();
    return !icon || !icon->node().active();
}

void WeaponPanelButton::OnClick() {
    MainGame* game = MainGame::Instance();
    // A slot swaps only in the running match: under a panel opening in front of it (its dim
    // still clear in the first frames) the tap is the panel's.
    if (IsEmpty() || !game || !game->panelInCharge.Is(PanelInCharge::Panel::None))
        return;
    PlayerConfig& player = game->playerConfig;
    if (itemIndex < 0 || itemIndex >= player.WeaponListCount())
        return;
    player.ExchangeWeapon(itemIndex);
    const IdCount slot = player.GetWeaponListData(itemIndex);
    UpdateContent(slot.id, slot.count);
    GameEvents<HudUIRefreshItems>::Trigger(HudUIRefreshItems::WeaponItem);
    game->ChangeBallToLaunch(player.m_weapon.id);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
}
