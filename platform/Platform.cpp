#include "platform/Platform.h"

#include "platform/core/Random.h"
#include "platform/motion/TweenSystem.h"

std::unique_ptr<Engine> Platform::CreateEngine(const PlatformOptions& options) {
    auto engine = std::make_unique<Engine>(options.bHeadless);
    Random::InitState(options.seed);
    engine->AddSystem(std::make_unique<TweenSystem>());
    return engine;
}
