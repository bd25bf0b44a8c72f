#pragma once
#include <utility>
#include <vector>

// What a level-up offers, card by card: different bonuses drawn at random from the
// candidates (PlayerConfig::BonusCandidates), each marked for a rewarded video by its odds
// while fewer than kMaxAdMarks cards are. The bonus panel shows the cards.
class BonusOffer {
public:
    struct Card {
        int iBonusID = -1;
        bool bAD = false;  // granted only after a rewarded video
    };

    static constexpr int kMaxAdMarks = 2;

    explicit BonusOffer(std::vector<int> candidates) : m_candidates(std::move(candidates)) {}

    // No candidate is left to draw.
    bool empty() const { return m_candidates.empty(); }
    // Draws the next card; an empty offer answers a card without a bonus.
    Card Next();

private:
    std::vector<int> m_candidates;
    int m_iAdMarks = 0;
};
