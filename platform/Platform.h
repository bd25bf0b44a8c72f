#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RendererChoice.h"

struct PlatformOptions {
    bool bHeadless = true;
    uint64_t seed = 1;
    // 0: a portrait window as tall as the display allows.
    int iWindowWidth = 0;
    int iWindowHeight = 0;
    std::string sProfileDir;  // empty: the user's data folder
    bool bPhysicsDebug = false;
    RendererChoice renderer = RendererChoice::Automatic;
};

// Creates an engine with every platform service in loop order.
class Platform {
public:
    static std::unique_ptr<Engine> CreateEngine(const PlatformOptions& options);
};
