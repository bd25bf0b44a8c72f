#pragma once
// Heap allocations frame by frame (with AllocationCounter.h in the program): the median and
// the mean over the frames recorded.
#include <algorithm>
#include <vector>

#include "bench/AllocationCounter.h"

class FrameAllocations {
public:
    void BeginFrame() { m_before = AllocationCounter::Count(); }
    void EndFrame() { m_frames.push_back(AllocationCounter::Count() - m_before); }

    size_t frames() const { return m_frames.size(); }
    double Mean() const {
        double sum = 0;
        for (unsigned long long n : m_frames)
            sum += double(n);
        return m_frames.empty() ? 0 : sum / double(m_frames.size());
    }
    double Median() const {
        if (m_frames.empty())
            return 0;
        std::vector<unsigned long long> v = m_frames;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return double(v[v.size() / 2]);
    }

private:
    unsigned long long m_before = 0;
    std::vector<unsigned long long> m_frames;
};
