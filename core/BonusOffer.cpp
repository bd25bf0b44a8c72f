#include "core/BonusOffer.h"

#include <cstddef>

#include "platform/core/Random.h"

namespace {
// Ads are keyed to the raw bonus id: bomb, stone, Agile and Life are marked two times in
// three, the rest one time in five.
bool DrawAdMark(int iBonusID) {
    if (iBonusID == 2 || iBonusID == 3 || iBonusID == 7 || iBonusID == 8)
        return Random::Range(0, 3) != 1;
    return Random::Range(0, 5) == 3;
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
