#include "core/BonusOffer.h"

#include <cstddef>

#include "kinds/BonusType.h"
#include "platform/core/Random.h"

namespace {
// Bomb, stone, Agile and Life are marked for a video two times in three, the rest one time
// in five.
bool DrawAdMark(int iBonusID) {
    switch (static_cast<BonusType>(iBonusID)) {
        case BonusType::Weapon_Bomb:
        case BonusType::Weapon_Stone:
        case BonusType::Skill_Agile:
        case BonusType::Skill_Life:
            return Random::Range(0, 3) != 1;
        default:
            return Random::Range(0, 5) == 3;
    }
}
}  // namespace

BonusOffer::Card BonusOffer::Next() {
    if (m_candidates.empty())
        return {};
    const int drawn = Random::Range(0, static_cast<int>(m_candidates.size()));
    Card card;
    card.iBonusID = m_candidates[static_cast<std::size_t>(drawn)];
    m_candidates.erase(m_candidates.begin() + drawn);
    card.bAD = m_iAdMarks != kMaxAdMarks && DrawAdMark(card.iBonusID);
    m_iAdMarks += card.bAD ? 1 : 0;
    return card;
}
