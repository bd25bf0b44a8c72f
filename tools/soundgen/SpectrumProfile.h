#pragma once
#include <vector>

// The average power spectrum of a whole sound, for the figures that tell how it will carry on
// a small speaker and whether two sounds can be told apart.
class SpectrumProfile {
public:
    SpectrumProfile(const std::vector<double>& samples, int iRate);

    // The power-weighted mean frequency, in Hz.
    double Centroid() const;
    // The share of the power between two frequencies (0..1).
    double Share(double fLowHz, double fHighHz) const;
    // How alike two sounds' spectra are: 1 for the same shape, 0 for nothing in common. Compared
    // on third-octave bands, which is about how finely the ear separates timbres.
    double Similarity(const SpectrumProfile& other) const;

private:
    std::vector<double> Bands() const;
    std::vector<double> m_power;  // per FFT bin, from 0 Hz to half the rate
    double m_binHz = 0.0;
};
