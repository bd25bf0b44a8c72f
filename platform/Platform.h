#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

struct PlatformOptions {
    bool bHeadless = true;
    uint64_t seed = 1;
    int iWindowWidth = 450;
    int iWindowHeight = 800;
    std::string sProfileDir;  // empty: the user's data folder
    bool bPhysicsDebug = false;
};

// Creates an engine with every platform service in loop order.
class Platform {
public:
    static std::unique_ptr<Engine> CreateEngine(const PlatformOptions& options);
};
