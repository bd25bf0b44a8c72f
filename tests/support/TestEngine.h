#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/MathTypes.h"

// A headless engine for tests: builds scenes, steps frames and physics, taps the screen. An
// error line logged while it lives fails the test unless the test declared it
// (ExpectedErrors): code that throws after doing its work, or reports a fault, is no pass.
class TestEngine {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit TestEngine(PlatformOptions options = {});
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Engine& engine() { return *m_engine; }
    // Runs n frames of fFrameSeconds each.
    void Frames(int n, float fFrameSeconds = kFrame);
    // Runs frames of 1/60 s until fSeconds of real time have passed.
    void Seconds(float fSeconds);
    // Runs exactly n physics steps (frames of one fixed step each, at time scale 1).
    void PhysicsSteps(int n);
    // A pointer press and release at a screen point (pixels, origin bottom-left), seen next frame.
    void Tap(Vec2 screenPos);
    void LoadSceneNow(const std::string& sName);

private:
    std::unique_ptr<Engine> m_engine;
    std::vector<std::string> m_unexpected;
    Log::ErrorWatch m_outerWatch;
};
