/*
 * Builds an engine from the options and registers the platform systems in the order the loop is to
 * run them, so moving a line changes the frame and not just the start-up. The caller owns the
 * result.
 */
#include "platform/Platform.h"

#include <SDL.h>

#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/motion/AnimatorSystem.h"
#include "platform/motion/TweenSystem.h"
#include "platform/physics/PhysicsDebugOverlay.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SaveRetry.h"
#include "platform/ui/UiInput.h"
#include "platform/window/Window.h"

std::unique_ptr<Engine> Platform::CreateEngine(const PlatformOptions& options) {
    // Phones keep the game upright whichever way they are held.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    auto engine = std::make_unique<Engine>(options.bHeadless);
    Random::InitState(options.seed);
    // An empty directory leaves the store on its default, the user's data folder.
    if (!options.sProfileDir.empty())
        KeyValueStore::SetDirectory(options.sProfileDir);
    engine->AddSystem(std::make_unique<PhysicsWorld>());
    engine->AddSystem(std::make_unique<TweenSystem>());
    engine->AddSystem(std::make_unique<AnimatorSystem>());
    // The engine owns the window; the raw pointer is kept because the render system is built on
    // it, so the window has to be added first.
    Window* window = engine->AddSystem(
        std::make_unique<Window>(!options.bHeadless, options.iWindowWidth, options.iWindowHeight));
    engine->AddSystem(std::make_unique<RenderSystem>(window, options.renderer));
    // The overlays fetch the render system from the engine, so they can be attached only once it
    // has been added.
    Device::AttachOverlay(*engine->GetSystem<RenderSystem>());
    if (options.bPhysicsDebug)
        PhysicsDebugOverlay::Attach(*engine->GetSystem<RenderSystem>());
    engine->AddSystem(std::make_unique<UiInput>());
    // Headless runs and tests play silently but still record every sound.
    engine->AddSystem(std::make_unique<AudioSystem>(options.bHeadless));
    // Stays after UiInput so that the videos advance once the frame's clicks have been taken.
    engine->AddSystem(std::make_unique<AdsSdk>());
    engine->AddSystem(std::make_unique<SaveRetry>());
    return engine;
}
