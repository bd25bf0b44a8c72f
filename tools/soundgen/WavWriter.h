#pragma once
#include <string>
#include <vector>

// Writes 16-bit PCM mono WAV files.
class WavWriter {
public:
    // Samples in [-1, 1] are rounded to 16 bits (anything beyond is clipped). The file is
    // written beside its final name and renamed into place, so a failed run never leaves a
    // half-written sound behind. Throws std::runtime_error when the file cannot be written.
    static void Write(const std::string& sPath, const std::vector<double>& samples, int iRate);
};
