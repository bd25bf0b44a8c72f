#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kinds/BonusType.h"
#include "kinds/HudUIRefreshItems.h"
#include "kinds/IdCount.h"

// The player's state for one match: level and experience, the survival clock, the weapon in
// hand, the reserve slots, the held skills, the throw gate and the per-match bonus
// bookkeeping. A plain record owned by the match controller; nothing of it is saved.
class PlayerConfig {
public:
    int32_t m_iPlayerLevel = 0;
    int32_t m_iExpFullRange = 0;
    int32_t m_iExpValue = 0;
    float m_fTime = 0;
    IdCount m_weapon = IdCount::DefaultBall();

private:
    std::vector<IdCount> m_lstWeapon;
    std::vector<IdCount> m_lstSkill;

public:
    int32_t m_iScore = 0;

private:
    int32_t m_iThrowEnableCnt = 0;
    std::array<int32_t, static_cast<std::size_t>(BonusType::Count)> m_arrayBonusLevel{};
    std::vector<IdCount> m_lstBonusSelCount;

public:
    // Throw gate: no pending projectile blocks the next throw.
    bool ThrowEnable() const { return m_iThrowEnableCnt <= 0; }
    // true: one pending projectile is done; false: one more is pending. Never clamped.
    void EnableThrowBall(bool bEnable);

    void LevelUp(int iInitialExp);

    void WeaponCountReduce();
    void SkillCountReduce(BonusType type, HudUIRefreshItems refreshType);

    bool CheckHasSkill(BonusType type) const;
    int GetSkillIndexByMagic(int iMagic) const;
    IdCount GetSkillListData(int iIndex) const;
    IdCount GetWeaponListData(int iIndex) const;
    int GetWeaponIndexByID(int iWeaponID) const;
    int SkillListCount() const { return static_cast<int>(m_lstSkill.size()); }
    int WeaponListCount() const { return static_cast<int>(m_lstWeapon.size()); }

    // The weapon in hand and reserve slot iIndex trade places; the caller redraws.
    void ExchangeWeapon(int iIndex);

    // Bonus acquisition: applies one pick; false when nothing was granted.
    bool AddBonus(int iBonusID);
    void AddBonusLevel(int iBonusID);
    int GetBonusLevel(int iBonusID) const;
    int GetSelectedBonusCount(int iBonusID) const;
    void AddSelectedBonusCount(int iBonusID);
    // The bonus ids a level-up may offer now, in ascending order: every weapon, every skill
    // except Magnet and Chest after three picks and Life after one.
    std::vector<int> BonusCandidates() const;

private:
    int GetWeaponIndex(int iBonusID) const;
    int GetSkillIndex(int iBonusID) const;
    int GetWeaponListEmptyIndex() const;
    int GetWeaponIndexByMagic(int iMagic) const;
    int RemoveWeapon(int iBonusID);
    void RemoveSkill(int iBonusID);
};
