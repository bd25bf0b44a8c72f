#include "platform/Platform.h"

#include "platform/core/Random.h"

std::unique_ptr<Engine> Platform::CreateEngine(const PlatformOptions& options) {
    auto engine = std::make_unique<Engine>(options.bHeadless);
    Random::InitState(options.seed);
    return engine;
}
