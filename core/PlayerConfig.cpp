/*
 * Keeps the rules for what a player holds during a match: the weapon in hand, reserve slots,
 * skills, bonus levels and pick counts. A pick goes through AddBonus, which looks up the bonus row
 * and its amount for the current level, then fills a skill, the hand or a slot. Levels and pick
 * counts are raised by separate calls, so AddBonus changes neither, while BonusCandidates reads
 * the pick counts to cap some skills. Uses are counted down here, and spent entries go away.
 */
#include "core/PlayerConfig.h"

#include <string>
#include <utility>

#include "core/GameEvents.h"
#include "core/MainGame.h"
#include "core/MatchScreens.h"
#include "data/GlobalConfig.h"
#include "platform/core/Log.h"

namespace {
// Magnet and Chest may be picked three times per match, Life once.
constexpr int kMaxRepeatSelected = 2;
constexpr int kMaxLifeSelected = 0;

// Scans from the front, so among equal ids, such as several empty slots, the lowest index wins; -1
// means not found.
int FirstIndexOf(const std::vector<IdCount>& list, int iId) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == iId)
            return static_cast<int>(i);
    return -1;
}

int BonusIdByMagic(int iMagic) {
    GlobalConfig* config = GlobalConfig::Instance();
    return config ? config->GetBonusIDByMagic(iMagic) : -1;
}

// Redraws one reserve slot on the weapon panel.
void ShowInSlot(int iGrid, IdCount weapon) {
    if (MatchScreens* screens = MatchScreens::Current())
        screens->ShowWeaponInSlot(iGrid, weapon.id, weapon.count);
}

void ShowOnLauncher(int iWeapon) {
    if (MainGame* game = MainGame::Instance())
        game->ChangeBallToLaunch(iWeapon);
}
}  // namespace

// An extra true is remembered: it takes the counter from 0 to -1, and the next false only brings
// it back to 0, where ThrowEnable still lets a throw through.
void PlayerConfig::EnableThrowBall(bool bEnable) {
    m_iThrowEnableCnt += bEnable ? -1 : 1;
}

// The new level picks the range, so going from 3 to 4 sets 300. iInitialExp replaces the old
// experience, so any surplus to carry over must already be in it.
void PlayerConfig::LevelUp(int iInitialExp) {
    ++m_iPlayerLevel;
    m_iExpValue = iInitialExp;
    if (m_iPlayerLevel <= 3)
        m_iExpFullRange = 200;
    else if (m_iPlayerLevel <= 9)
        m_iExpFullRange = 300;
    else
        m_iExpFullRange = 400;
}

void PlayerConfig::WeaponCountReduce() {
    // The default ball is not used up, so throwing it changes nothing and sends no refresh.
    if (m_weapon.id == IdCount::kDefaultBallId)
        return;
    --m_weapon.count;
    if (m_weapon.count <= 0) {
        m_weapon = IdCount::DefaultBall();
        ShowOnLauncher(IdCount::kDefaultBallId);
        // The default ball is back in hand, so the slot that parked it is freed.
        if (int slot = GetWeaponIndex(IdCount::kDefaultBallId); slot != -1) {
            m_lstWeapon[static_cast<size_t>(slot)] = IdCount::EmptySlot();
            ShowInSlot(slot, IdCount::EmptySlot());
        }
    }
    GameEvents<HudUIRefreshItems>::Trigger(HudUIRefreshItems::WeaponCount);
}

void PlayerConfig::SkillCountReduce(BonusType type, HudUIRefreshItems refreshType) {
    int i = GetSkillIndexByMagic(static_cast<int>(type));
    if (i == -1)
        return;
    // This reference points into m_lstSkill and dangles after the erase, so it must not be used
    // below it. Erasing also moves the later skills down one index.
    IdCount& entry = m_lstSkill[static_cast<size_t>(i)];
    entry.count -= 1;
    if (entry.count <= 0)
        m_lstSkill.erase(m_lstSkill.begin() + i);
    GameEvents<HudUIRefreshItems>::Trigger(refreshType);
}

bool PlayerConfig::CheckHasSkill(BonusType type) const {
    return GetSkillIndexByMagic(static_cast<int>(type)) != -1;
}

int PlayerConfig::GetSkillIndexByMagic(int iMagic) const {
    int id = BonusIdByMagic(iMagic);
    if (id == -1)
        return -1;
    return FirstIndexOf(m_lstSkill, id);
}

IdCount PlayerConfig::GetSkillListData(int iIndex) const {
    return IdCount::At(m_lstSkill, iIndex);
}

IdCount PlayerConfig::GetWeaponListData(int iIndex) const {
    return IdCount::At(m_lstWeapon, iIndex);
}

int PlayerConfig::GetWeaponIndexByID(int iWeaponID) const {
    return FirstIndexOf(m_lstWeapon, iWeaponID);
}

int PlayerConfig::GetWeaponIndex(int iBonusID) const {
    return FirstIndexOf(m_lstWeapon, iBonusID);
}

int PlayerConfig::GetSkillIndex(int iBonusID) const {
    return FirstIndexOf(m_lstSkill, iBonusID);
}

int PlayerConfig::GetWeaponListEmptyIndex() const {
    return FirstIndexOf(m_lstWeapon, IdCount::kEmptySlotId);
}

int PlayerConfig::GetWeaponIndexByMagic(int iMagic) const {
    // No early stop: an unknown magic searches for id -1, the default ball's slot.
    return FirstIndexOf(m_lstWeapon, BonusIdByMagic(iMagic));
}

// iIndex is used unchecked, so it must name an existing slot, from 0 to WeaponListCount() - 1.
void PlayerConfig::ExchangeWeapon(int iIndex) {
    std::swap(m_weapon, m_lstWeapon[static_cast<size_t>(iIndex)]);
}

// The slot is emptied but kept, so the other slots keep their indexes; the result is the freed
// index or -1.
int PlayerConfig::RemoveWeapon(int iBonusID) {
    int i = GetWeaponIndex(iBonusID);
    if (i != -1)
        m_lstWeapon[static_cast<size_t>(i)] = IdCount::EmptySlot();
    return i;
}

void PlayerConfig::RemoveSkill(int iBonusID) {
    if (int i = GetSkillIndex(iBonusID); i != -1)
        m_lstSkill.erase(m_lstSkill.begin() + i);
}

bool PlayerConfig::AddBonus(int iBonusID) {
    GlobalConfig* config = GlobalConfig::Instance();
    const auto* row = config ? config->GetBonusData(iBonusID) : nullptr;
    if (!row)
        return false;

    if (row->m_iType == static_cast<int>(BonusKind::Skill)) {
        int amount = row->GetLevelValue(GetBonusLevel(iBonusID));
        int i = GetSkillIndex(iBonusID);
        bool bNewSkill = i == -1;
        if (bNewSkill) {
            m_lstSkill.push_back({iBonusID, amount});
            i = static_cast<int>(m_lstSkill.size()) - 1;
        } else {
            m_lstSkill[static_cast<size_t>(i)].count += amount;
        }
        if (row->m_iMagic == static_cast<int>(BonusType::Skill_Chest)) {
            // Slots are added up to the skill's total count. With no slots yet, a pick worth 2
            // adds slots 0 and 1; a later one worth 1 raises the count to 3 and adds only slot 2.
            int slots = m_lstSkill[static_cast<size_t>(i)].count;
            for (int s = static_cast<int>(m_lstWeapon.size()); s < slots; ++s) {
                // The first Chest parks the default ball in slot 0 while a special weapon
                // is in hand, so the player can switch back to it.
                bool bParkBall = bNewSkill && s == 0 && m_weapon.id != IdCount::kDefaultBallId;
                m_lstWeapon.push_back(bParkBall ? IdCount::DefaultBall() : IdCount::EmptySlot());
            }
        }
        return true;
    }

    if (row->m_iType != static_cast<int>(BonusKind::Weapon))
        return true;

    int amount = row->GetLevelValue(GetBonusLevel(iBonusID));
    // -1 marks a weapon withheld at this level, or a level outside the row's list, so nothing is
    // given.
    if (amount == -1)
        return false;
    // Hand and slots are searched before anything is parked, so a weapon already held is topped up
    // where it is instead of taking a second place.
    if (m_weapon.id == iBonusID) {
        m_weapon.count += amount;
        return true;
    }
    if (int i = GetWeaponIndex(iBonusID); i != -1) {
        m_lstWeapon[static_cast<size_t>(i)].count += amount;
        ShowInSlot(i, m_lstWeapon[static_cast<size_t>(i)]);
        return true;
    }
    if (GetSkillIndexByMagic(static_cast<int>(BonusType::Skill_Chest)) != -1) {
        // The old weapon must be parked before m_weapon is overwritten below. With no free slot, a
        // default ball goes into slot 0 in place of what was there, and any other weapon in hand
        // is replaced without being kept.
        int e = GetWeaponListEmptyIndex();
        if (e != -1) {
            m_lstWeapon[static_cast<size_t>(e)] = m_weapon;
            ShowInSlot(e, m_weapon);
        } else if (m_weapon.id == IdCount::kDefaultBallId) {
            if (m_lstWeapon.empty())
                m_lstWeapon.push_back(IdCount::DefaultBall());
            else
                m_lstWeapon[0] = IdCount::DefaultBall();
            ShowInSlot(0, IdCount::DefaultBall());
        }
    }
    m_weapon = {iBonusID, amount};
    ShowOnLauncher(iBonusID);
    return true;
}

void PlayerConfig::AddBonusLevel(int iBonusID) {
    if (iBonusID >= 0 && iBonusID < static_cast<int>(BonusType::Count))
        ++m_arrayBonusLevel[static_cast<size_t>(iBonusID)];
}

// Levels are indexed by bonus id and start at 0. An id outside the array answers -1, for which
// GetLevelValue gives -1 as well.
int PlayerConfig::GetBonusLevel(int iBonusID) const {
    if (iBonusID < 0 || iBonusID >= static_cast<int>(BonusType::Count))
        return -1;
    return m_arrayBonusLevel[static_cast<size_t>(iBonusID)];
}

int PlayerConfig::GetSelectedBonusCount(int iBonusID) const {
    int i = FirstIndexOf(m_lstBonusSelCount, iBonusID);
    return i == -1 ? -1 : m_lstBonusSelCount[static_cast<size_t>(i)].count;
}

void PlayerConfig::AddSelectedBonusCount(int iBonusID) {
    int i = FirstIndexOf(m_lstBonusSelCount, iBonusID);
    if (i == -1)
        m_lstBonusSelCount.push_back({iBonusID, 1});
    else
        m_lstBonusSelCount[static_cast<size_t>(i)].count += 1;
}

std::vector<int> PlayerConfig::BonusCandidates() const {
    std::vector<int> candidates;
    GlobalConfig* config = GlobalConfig::Instance();
    if (!config)
        return candidates;
    // The row count ends the loop, so ids are expected to run from 0 without gaps: ids 0, 1 and 3
    // give a count of 3, so 2 is warned about and 3 is not reached.
    const int count = config->bonusConfig().GetCount();
    for (int id = 0; id < count; ++id) {
        const BonusConfig::BonusData* row = config->GetBonusData(id);
        if (!row) {
            Log::Warning("PlayerConfig: the bonus table has no row " + std::to_string(id));
            continue;
        }
        if (row->m_iType == static_cast<int>(BonusKind::Weapon)) {
            candidates.push_back(id);
            continue;
        }
        // The count reads -1 before the first pick and then 1, 2, 3, so a limit of 2 lets a third
        // pick through and a limit of 0 only a first one.
        const int selected = GetSelectedBonusCount(id);
        switch (static_cast<BonusType>(row->m_iMagic)) {
            case BonusType::Skill_Magnet:
            case BonusType::Skill_Chest:
                if (selected <= kMaxRepeatSelected)
                    candidates.push_back(id);
                break;
            case BonusType::Skill_Life:
                if (selected <= kMaxLifeSelected)
                    candidates.push_back(id);
                break;
            default:
                candidates.push_back(id);
                break;
        }
    }
    return candidates;
}
