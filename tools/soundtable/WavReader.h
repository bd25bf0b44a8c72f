#pragma once
#include <string>
#include <vector>

// Reads a 16-bit PCM WAV file as the game ships them. Several channels are averaged to one.
// Throws std::runtime_error naming the file and what is wrong with it.
class WavReader {
public:
    struct Sound {
        std::vector<double> samples;  // [-1, 1]
        int rate = 0;
    };
    static Sound Read(const std::string& sPath);
};
