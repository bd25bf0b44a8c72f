#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// A value that moves through a few points spread evenly over a voice's life. Pitches and
// cutoffs glide geometrically (equal ratios in equal times, as the ear hears them); other
// values glide linearly.
class Contour {
public:
    Contour() = default;
    Contour(std::vector<double> points, bool bGeometric)
        : m_points(std::move(points)), m_bGeometric(bGeometric) {
        if (!m_points.empty()) {
            m_fFirst = m_points.front();
        }
        if (m_bGeometric) {
            for (double& v : m_points) {
                v = std::log(v);
            }
        }
    }

    bool Empty() const { return m_points.empty(); }
    bool Moves() const { return m_points.size() > 1; }

    // fPhase runs from 0 (start of the life) to 1 (its end); outside that the ends hold.
    double At(double fPhase) const {
        if (m_points.size() < 2 || fPhase <= 0.0) {
            return m_fFirst;
        }
        const double fPos = std::min(fPhase, 1.0) * static_cast<double>(m_points.size() - 1);
        const size_t i = std::min(static_cast<size_t>(fPos), m_points.size() - 2);
        const double f = fPos - static_cast<double>(i);
        const double v = m_points[i] + (m_points[i + 1] - m_points[i]) * f;
        return m_bGeometric ? std::exp(v) : v;
    }

private:
    std::vector<double> m_points;  // logarithms when geometric
    bool m_bGeometric = false;
    double m_fFirst = 0.0;  // the start value as written, answered without recomputing
};
