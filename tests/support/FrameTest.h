#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEngine.h"

class SpriteView;

// Tests of drawn frames: a headless engine reading the test sprites, shots in temporary files
// that go after the test, and the screen size put back.
class FrameTest : public ::testing::Test {
public:
    // A temporary PNG for a shot of that name, unique to the test program and the process.
    static std::filesystem::path ShotFile(const std::string& sProgram, const std::string& sName);
    // An object of the sprite's name showing it at a world point, in that layer and order.
    static SpriteView* PlaceSprite(const std::string& sSprite, Vec3 pos, int iLayer = 0,
                                   int iOrder = 0);

protected:
    explicit FrameTest(std::string sProgram) : m_sProgram(std::move(sProgram)) {}
    void SetUp() override;
    void TearDown() override;
    // Draws the next frame and reads it back.
    FrameCapture Shot(const std::string& sName);

    TestEngine t;

private:
    std::string m_sProgram;
    std::vector<std::filesystem::path> m_files;
};
