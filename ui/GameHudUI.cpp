/*
 * Draws the match overlay and drives the match clock. A refresh event names only what changed; the
 * handler reads the current value from the player's config and rewrites one counter, or redraws
 * them all when a skill is gone or the default ball is back. The weapon is drawn in the first
 * counter and skills take the first hidden one, so a full redraw must place the weapon before the
 * skills. Update feeds the clock, which also spends the Oil.
 */
#include "ui/GameHudUI.h"

#include <cmath>

#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TextFormat.h"
#include "ui/UIHudBonusCount.h"

CK_METHODS(GameHudUI)

namespace {
PlayerConfig* Player() {
    MainGame* game = MainGame::Instance();
    return game ? &game->playerConfig : nullptr;
}

// The small HUD icon of a bonus: the table's icon name with "_s".
std::string SmallIcon(int iBonusID) {
    GlobalConfig* config = GlobalConfig::Instance();
    // A bonus without a table row gives an empty icon name rather than a bare "_s".
    const auto* row = config ? config->GetBonusData(iBonusID) : nullptr;
    return row ? row->m_sIcon + "_s" : std::string();
}

// The held skill with that magic; false when it is not held.
bool HeldSkill(const PlayerConfig& player, BonusType type, IdCount& out) {
    // The output stays untouched when the skill is not held, so callers read it only after a true
    // result.
    const int i = player.GetSkillIndexByMagic(static_cast<int>(type));
    if (i == -1)
        return false;
    out = player.GetSkillListData(i);
    return true;
}
}  // namespace

void GameHudUI::OnActivate() {
    // The id is kept for OnDeactivate, which must remove this listener; otherwise each activation
    // would add one more and events would be handled repeatedly. The lambda holds a Ref and tests
    // it at each event instead of relying on a bare pointer.
    m_handlerId = GameEvents<HudUIRefreshItems>::AddListener(
        [self = Ref<GameHudUI>(this)](HudUIRefreshItems type) {
            if (GameHudUI* hud = self.get())
                hud->OnRefreshItems(type);
        });
}

void GameHudUI::OnDeactivate() {
    GameEvents<HudUIRefreshItems>::RemoveListener(m_handlerId);
    m_handlerId = 0;
}

void GameHudUI::ChangeExpProgress(float fRatio) {
    if (Image* bar = expProgress.get())
        bar->fillAmount = fRatio;
}

void GameHudUI::ResetExpProgress() {
    ChangeExpProgress(0);
}

float GameHudUI::ExpProgress() const {
    const Image* bar = expProgress.get();
    return bar ? bar->fillAmount : 0.f;
}

void GameHudUI::Update() {
    AdvanceClock(Time::deltaTime);
}

void GameHudUI::AdvanceClock(float fDeltaTime) {
    MainGame* game = MainGame::Instance();
    // The clock stands still before the match starts and after it ends, and the Oil with it.
    if (!game || !game->IsGameStart() || game->IsGameOver())
        return;
    PlayerConfig& player = game->playerConfig;
    const float t = player.m_fTime;
    const float next = t + fDeltaTime;
    // The whole parts differ when a second is crossed: from 59.99 a step of 0.02 gives 60.01, so
    // the text becomes 1:00 and the Oil is reduced. Other frames leave the text alone.
    if (std::trunc(t) != std::trunc(next)) {
        UpdateTimeText(static_cast<int>(next / 60), static_cast<int>(std::fmod(next, 60.0f)));
        player.SkillCountReduce(BonusType::Skill_Oil, HudUIRefreshItems::OilTime);
    }
    // Stored after the Oil step, so whatever that step sets off still reads the previous time.
    // GameOverUI takes this value as the survival time.
    player.m_fTime = next;
}

void GameHudUI::UpdateTimeText(int minut, int second) {
    if (Text* text = timeText.get())
        text->SetText(TextFormat::Format("{0}:{1:D2}", {minut, second}));
}

std::string GameHudUI::OilText(int iSeconds) {
    return TextFormat::MinutesSeconds(iSeconds);
}

void GameHudUI::UpdateAllBonusCount() {
    // Hiding comes first because UpdateBonusCount takes a hidden counter to be free; counters left
    // showing would keep their places and the skills would be drawn twice.
    for (const Ref<UIHudBonusCount>& item : listHudBonusCount)
        if (item)
            item->SetShow(false);
    const PlayerConfig* player = Player();
    if (!player)
        return;
    if (player->m_weapon.id >= 0)
        UpdateBonusCount(SmallIcon(player->m_weapon.id), std::to_string(player->m_weapon.count),
                         BonusKind::Weapon, HudUIRefreshItems::WeaponCount);
    // With a weapon and both skills held, the weapon takes the first counter, Agile the second and
    // Oil the third. Without Agile, the Oil moves up to the second.
    IdCount skill;
    if (HeldSkill(*player, BonusType::Skill_Agile, skill))
        UpdateBonusCount(SmallIcon(skill.id), std::to_string(skill.count), BonusKind::Skill,
                         HudUIRefreshItems::AgileCount);
    if (HeldSkill(*player, BonusType::Skill_Oil, skill))
        UpdateBonusCount(SmallIcon(skill.id), OilText(skill.count), BonusKind::Skill,
                         HudUIRefreshItems::OilTime);
}

void GameHudUI::UpdateBonusCount(const std::string& sIcon, const std::string& sText,
                                 BonusKind bonusKind, HudUIRefreshItems type) {
    UIHudBonusCount* item = nullptr;
    // The weapon overwrites the first counter even when it is showing, while a skill looks for the
    // first hidden one.
    if (bonusKind == BonusKind::Weapon) {
        item = listHudBonusCount.empty() ? nullptr : listHudBonusCount.front().get();
    } else if (bonusKind == BonusKind::Skill) {
        for (const Ref<UIHudBonusCount>& candidate : listHudBonusCount)
            if (candidate && !candidate->Show()) {
                item = candidate.get();
                break;
            }
    }
    // With no free counter left, or none wired, the bonus is simply not drawn.
    if (!item)
        return;
    item->SetShow(true);
    item->UpdateContent(sIcon, sText);
    item->SetRefreshItemType(type);
}

// Finds a counter by the type UpdateBonusCount gave it, since a skill's place depends on what else
// was held when it was drawn.
UIHudBonusCount* GameHudUI::GetBonusCountItem(HudUIRefreshItems type) const {
    for (const Ref<UIHudBonusCount>& item : listHudBonusCount)
        if (item && item->RefreshItemType() == type)
            return item.get();
    return nullptr;
}

void GameHudUI::OnRefreshItems(HudUIRefreshItems type) {
    const PlayerConfig* player = Player();
    if (!player)
        return;
    // With the default ball in hand, both weapon cases redraw all the counters instead of writing
    // a count.
    const bool bDefaultBall = player->m_weapon.id == IdCount::kDefaultBallId;
    IdCount skill;
    switch (type) {
        case HudUIRefreshItems::WeaponCount:
            if (bDefaultBall)
                UpdateAllBonusCount();
            else if (!listHudBonusCount.empty() && listHudBonusCount.front())
                listHudBonusCount.front()->UpdateText(std::to_string(player->m_weapon.count));
            break;
        case HudUIRefreshItems::AgileCount:
            // A skill missing from the player's list is used up. The full redraw drops its counter
            // and lets those behind it move up.
            if (!HeldSkill(*player, BonusType::Skill_Agile, skill))
                UpdateAllBonusCount();
            else if (UIHudBonusCount* item = GetBonusCountItem(type))
                item->UpdateText(std::to_string(skill.count));
            break;
        case HudUIRefreshItems::OilTime:
            if (!HeldSkill(*player, BonusType::Skill_Oil, skill)) {
                UpdateAllBonusCount();
                // The tower's oil is hidden from this handler, so this call depends on an active
                // HUD hearing the event.
                if (MainGame* game = MainGame::Instance())
                    game->HideTowerOil();
            } else if (UIHudBonusCount* item = GetBonusCountItem(type)) {
                item->UpdateText(OilText(skill.count));
            }
            break;
        // A changed weapon needs its icon as well as its count, so the first counter is filled
        // anew while the skill counters stay as they are.
        case HudUIRefreshItems::WeaponItem:
            if (bDefaultBall)
                UpdateAllBonusCount();
            else
                UpdateBonusCount(SmallIcon(player->m_weapon.id),
                                 std::to_string(player->m_weapon.count), BonusKind::Weapon,
                                 HudUIRefreshItems::WeaponCount);
            break;
        default:
            break;
    }
}
