#pragma once
#include <cstdint>
#include <string>

// What a replay compares with its record to know it still repeats the recorded run: the
// data files the game reads and the state of the scene.
class RunFingerprint {
public:
    RunFingerprint() = delete;

    // A checksum of the data files the game loads (by name and content, as Resources finds
    // them), as 16 hexadecimal digits.
    static std::string DataFiles();
    // A hash of the frame number and every object's name, active flag and exact position:
    // two runs that hash alike at a frame are, for every purpose a replay has, the same run.
    static uint64_t SceneState();
};
