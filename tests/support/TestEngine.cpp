/*
 * Drives one headless engine by explicit ticks and turns undeclared error lines into test
 * failures. The error watch is set before the engine is built and replaced after it is destroyed,
 * so lines logged during construction and teardown count too.
 */
#include "tests/support/TestEngine.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/ExpectedErrors.h"

TestEngine::TestEngine(PlatformOptions options) {
    // No display or sound device is needed, whoever runs the tests.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The last argument, 0, keeps a driver the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEcho(false);
    Log::Clear();
    m_outerWatch = Log::WatchErrors([this](const std::string& sLine) {
        if (!ExpectedErrors::Cover(sLine))
            m_unexpected.push_back(sLine);
    });
    options.bHeadless = true;
    m_engine = Platform::CreateEngine(options);
}

TestEngine::~TestEngine() {
    m_engine.reset();
    // The earlier watch goes back before the failures are added.
    Log::WatchErrors(std::move(m_outerWatch));
    for (const std::string& line : m_unexpected)
        ADD_FAILURE() << "unexpected error line: " << line;
}

void TestEngine::Frames(int n, float fFrameSeconds) {
    for (int i = 0; i < n; ++i)
        m_engine->Tick(fFrameSeconds);
}

void TestEngine::Seconds(float fSeconds) {
    // Rounded to whole frames: 0.7 s gives 42.
    int n = static_cast<int>(std::lround(fSeconds / kFrame));
    Frames(n);
}

void TestEngine::PhysicsSteps(int n) {
    for (int i = 0; i < n; ++i)
        m_engine->Tick(Time::stepSeconds);
}

void TestEngine::Tap(Vec2 screenPos) {
    Input::QueueTap(screenPos);
}

void TestEngine::LoadSceneNow(const std::string& sName) {
    m_engine->LoadSceneNow(sName);
}
