#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

// Two-pole state-variable filter in the trapezoidal form: it stays stable and click-free while
// the cutoff sweeps, which the whooshes and gusts rely on.
class StateVariableFilter {
public:
    enum class Mode { Lowpass, Highpass, Bandpass };

    StateVariableFilter(Mode mode, double q) : m_mode(mode), m_k(1.0 / q) {}

    void SetCutoff(double fCutoff, double fRate) {
        const double fLimited = std::clamp(fCutoff, 10.0, fRate * 0.45);
        const double g = std::tan(std::numbers::pi * fLimited / fRate);
        m_a1 = 1.0 / (1.0 + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }

    double Process(double v0) {
        const double v3 = v0 - m_ic2;
        const double v1 = m_a1 * m_ic1 + m_a2 * v3;
        const double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        switch (m_mode) {
            case Mode::Lowpass:
                return v2;
            case Mode::Highpass:
                return v0 - m_k * v1 - v2;
            case Mode::Bandpass:
                return m_k * v1;  // unity gain at the centre, whatever the q
        }
        return v2;
    }

private:
    Mode m_mode;
    double m_k;
    double m_a1 = 0.0;
    double m_a2 = 0.0;
    double m_a3 = 0.0;
    double m_ic1 = 0.0;
    double m_ic2 = 0.0;
};
