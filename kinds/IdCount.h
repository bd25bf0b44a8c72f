#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A pair of (id, count): weapons in hand and in reserve, skills, selections, prizes.
struct IdCount {
    int32_t id = 0;
    int32_t count = 0;
    bool operator==(const IdCount&) const = default;

    static constexpr int32_t kDefaultBallId = -1;  // unlimited throws, shown as "∞"
    static constexpr int32_t kEmptySlotId = -2;
    static IdCount DefaultBall() { return {kDefaultBallId, -1}; }
    static IdCount EmptySlot() { return {kEmptySlotId, 0}; }

    // Reads past the end of a list answer (0, 0).
    static IdCount At(const std::vector<IdCount>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)]
                                                           : IdCount{};
    }
};
