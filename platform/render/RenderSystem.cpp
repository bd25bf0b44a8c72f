#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawCall.h"
#include "platform/render/DrawContext.h"
#include "platform/render/DrawList.h"
#include "platform/render/GraphicsProbe.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/detail/RenderTarget.h"
#include "platform/services/OutputFile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "platform/window/Window.h"

namespace {
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.f));
}

// The bars beside a portrait game in a wide window: the outline colour of the art.
constexpr uint8_t kBarR = 0x2b, kBarG = 0x21, kBarB = 0x18;

}  // namespace

RenderSystem::RenderSystem(Window* pWindow, RendererChoice renderer)
    : m_target(std::make_unique<RenderTarget>()), m_list(*m_target) {
    if (pWindow && pWindow->isOpen()) {
        m_pWindow = pWindow;
        CreateWindowRenderer(renderer);
    }
}

RenderSystem::~RenderSystem() {
    if (m_pWindow) {
        m_pWindow->OnExposed({});
        m_pWindow->OnTexturesLost({});
    }
    DestroyTarget();
}

bool RenderSystem::hasWindow() const {
    return m_pWindow && m_target->renderer();
}

void RenderSystem::CreateWindowRenderer(RendererChoice renderer) {
    SDL_Window* window = SDL_GetWindowFromID(m_pWindow->id());
    SDL_Renderer* pRenderer = nullptr;
    // The offscreen driver has no GPU: draw in software there.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool bSoftwareOnly = driver && std::strcmp(driver, "offscreen") == 0;
    const bool bDefault = renderer == RendererChoice::Automatic;
    bool bAccelerated = !bSoftwareOnly && renderer != RendererChoice::Software;
    // By default a driver that draws on the processor is turned down before it is ever loaded
    // here: the display tells, or a child process that loads it (GraphicsProbe).
    std::string gpu;
    bool bAsked = false;
    if (bAccelerated && bDefault) {
        GraphicsProbe probe;
        if (GraphicsProbe::DisplayRendersDirect() == false) {
            Log::Line(
                "The display offers no direct rendering, so OpenGL would draw on the "
                "processor: the software renderer does it cheaper");
            bAccelerated = false;
        } else if (GraphicsProbe::kAvailable && probe.Start()) {
            bAsked = true;
            bAccelerated = probe.Finish(gpu);
            if (!bAccelerated)
                Log::Line("No accelerated renderer could be made: the software renderer draws");
        }
    }
    if (bAccelerated && !(bAsked && GraphicsProbe::DrawsOnTheProcessor(gpu))) {
        pRenderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (pRenderer && !bAsked)
            gpu = GraphicsProbe::CurrentDriver();
    }
    // Only the default choice turns it down: --renderer accelerated keeps it.
    if (bDefault && GraphicsProbe::DrawsOnTheProcessor(gpu)) {
        Log::Line("The graphics driver (" + gpu +
                  ") draws on the processor: the software renderer does it cheaper");
        if (pRenderer)
            SDL_DestroyRenderer(pRenderer);
        pRenderer = nullptr;
    }
    if (!pRenderer) {
        // Straight on the window's surface (a GPU-backed one would only load graphics
        // drivers for nothing).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        pRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!pRenderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        m_pWindow->Close();
        m_pWindow = nullptr;
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(pRenderer, &info) == 0)
        Log::Line(std::string("Drawing with the ") + info.name + " renderer");
    m_target->Open(pRenderer);
    ResetCaches();
    m_pWindow->MeasureOutput();
    m_pWindow->OnExposed([this] { m_bRedraw = true; });
    m_pWindow->OnTexturesLost([this] {
        // They are made again as they are drawn.
        Log::Line("Render: the textures were lost; drawing them again");
        ResetCaches();
    });
}

void RenderSystem::EnableOffscreen() {
    if (m_pWindow || m_bOffscreen)
        return;
    m_bOffscreen = true;
    CreateOffscreenTarget();
}

void RenderSystem::CreateOffscreenTarget() {
    DestroyTarget();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, Screen::width), std::max(1, Screen::height), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* pRenderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!pRenderer) {
        Log::Error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        if (surface)
            SDL_FreeSurface(surface);
        return;
    }
    m_target->Open(pRenderer, surface);
    ResetCaches();
}

void RenderSystem::ResetCaches() {
#ifdef __GLIBC__
    // Rasters and kept copies are large blocks that come and go. By default the C library
    // raises its threshold for giving blocks their own pages each time such a block is freed,
    // after which they are carved from the heap and their memory is seldom given back: a
    // fixed threshold returns a freed raster's memory at once.
    static const bool bPaged = mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1;
    (void)bPaged;
#endif
    m_list.Reset();
    m_texts.reset();
    m_textures.reset();
    SDL_Renderer* r = m_target->renderer();
    if (!r)
        return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    m_bSoftware = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    m_textures = std::make_unique<TextureCache>(*m_target);
    // The kept copies are many small blocks: a large new raster (a full-screen panel over
    // the match) is worth more than the copies it hides, and the heap's freed pages go back.
    m_textures->SetMakeRoom([this] {
        m_list.LetCopiesGo();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    m_texts = std::make_unique<TextCache>(m_target.get());
}

void RenderSystem::DestroyTarget() {
    // Textures belong to their renderer and go first.
    m_list.Reset();
    m_texts.reset();
    m_textures.reset();
    m_target->Close();
}

void RenderSystem::Register(Renderer* pRenderer) {
    if (std::find(m_renderers.begin(), m_renderers.end(), pRenderer) == m_renderers.end())
        m_renderers.push_back(pRenderer);
}

void RenderSystem::Unregister(Renderer* pRenderer) {
    std::erase(m_renderers, pRenderer);
    std::erase(m_sorted, pRenderer);
}

void RenderSystem::Register(Camera* pCamera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), pCamera) == m_cameras.end())
        m_cameras.push_back(pCamera);
}

void RenderSystem::Unregister(Camera* pCamera) {
    std::erase(m_cameras, pCamera);
}

int RenderSystem::AddOverlay(Overlay overlay) {
    m_overlays.emplace_back(m_iNextOverlay, std::move(overlay));
    return m_iNextOverlay++;
}

void RenderSystem::RemoveOverlay(int iId) {
    std::erase_if(m_overlays, [&](const auto& o) { return o.first == iId; });
}

const std::vector<Renderer*>& RenderSystem::SortedRenderers() {
    m_sorted.clear();
    for (Renderer* r : m_renderers)
        if (r->IsRunning())
            m_sorted.push_back(r);
    std::sort(m_sorted.begin(), m_sorted.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayerID != b->sortingLayerID)
            return a->sortingLayerID < b->sortingLayerID;
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    return m_sorted;
}

void RenderSystem::OnSceneLoaded() {
    // The scene before drew other sprites: its rasters, turned copies and kept start go now
    // rather than after the new scene's are made beside them.
    if (!m_textures)
        return;
    m_textures->LetGoAll();
    m_list.Reset();
}

void RenderSystem::RequestScreenshot(const std::string& sFile) {
    m_sScreenshot = sFile;
    m_bScreenshotWritten = false;
    if (!m_pWindow)
        EnableOffscreen();
}

void RenderSystem::OnRender() {
    const SDL_Surface* offscreen = m_target->surface();
    if (m_bOffscreen &&
        (!offscreen || offscreen->w != Screen::width || offscreen->h != Screen::height))
        CreateOffscreenTarget();
    if (!m_target->renderer())
        return;
    const Uint64 start = SDL_GetPerformanceCounter();
    DrawFrame();
    m_fLastDrawMs = double(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    double(SDL_GetPerformanceFrequency());
}

void RenderSystem::DrawFrame() {
    m_texts->BeginFrame();
    m_textures->BeginFrame();
    Camera* camera = Camera::main();
    Color bg = camera ? camera->backgroundColor : Color::black();

    // Gather the frame: the background covers the area, written, not blended.
    std::vector<DrawCall>& calls = m_list.Begin();
    DrawCall& clear = calls.emplace_back();
    clear.kind = DrawCall::Kind::Fill;
    clear.dst[2] = float(Screen::width);
    clear.dst[3] = float(Screen::height);
    clear.color = {Channel(bg.r), Channel(bg.g), Channel(bg.b), 255};
    clear.bBlend = false;
    DrawContext ctx(calls, *m_textures, *m_texts, Camera::MainView());
    if (camera)
        for (Renderer* r : SortedRenderers())
            r->Draw(ctx);
    if (UiInput* es = Engine::Current().GetSystem<UiInput>())
        for (Canvas* c : es->SortedCanvases())
            c->Draw(ctx);
    for (auto& [id, overlay] : m_overlays)
        overlay(ctx);

    // A window showing what it showed is left alone: an idle screen costs little. (A texture
    // freed and another made meanwhile leave calls unlike: each has a handle of its own.)
    if (m_pWindow && !m_bRedraw && m_sScreenshot.empty() && m_list.SameAsLast())
        return;
    // The software renderer draws straight on the window's pixels, which keep the last frame
    // until the window loses them: only what changed is drawn again.
    const bool bOverLast = m_pWindow && m_bSoftware && !m_bRedraw;
    m_bRedraw = false;
    SDL_Renderer* r = m_target->renderer();
    int viewport[4] = {0, 0, Screen::width, Screen::height};
    if (m_pWindow) {
        // Clearing ignores the viewport: the bars first, then the game's area over them.
        SDL_SetRenderDrawColor(r, kBarR, kBarG, kBarB, 255);
        if (!bOverLast)
            SDL_RenderClear(r);
        const Window::PixelArea& game = m_pWindow->gameArea();
        viewport[0] = game.x;
        viewport[1] = game.y;
        const SDL_Rect area{game.x, game.y, game.w, game.h};
        SDL_RenderSetViewport(r, &area);
    }
    m_list.Submit(viewport, m_bSoftware, bOverLast, [&](TextureHandle t) { m_textures->Wake(t); });
    // What only the kept still start draws (the sky, the tower) need not be held twice.
    for (TextureHandle t : m_list.keptOnly())
        m_textures->Sleep(t);
    ++m_framesDrawn;

    if (!m_sScreenshot.empty())
        WriteScreenshot();
    if (m_pWindow)
        SDL_RenderPresent(r);
}

void RenderSystem::WriteScreenshot() {
    std::string file;
    file.swap(m_sScreenshot);
    // The game's area (the viewport), without the bars of a wide window.
    SDL_Renderer* r = m_target->renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (m_pWindow) {
        w = m_pWindow->gameArea().w;
        h = m_pWindow->gameArea().h;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool bOk = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                            shot->pitch) == 0;
    // From here on the cost is the file's, not the frame's; the log line says how much.
    const Uint64 read = SDL_GetPerformanceCounter();
    if (bOk) {
        // The target's alpha means nothing on screen; the picture is opaque.
        auto* px = static_cast<uint8_t*>(shot->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * shot->pitch + x * 4 + 3] = 255;
        // Encoded in memory, then written as OutputFile writes: a kill or a full disk never
        // leaves a cut picture under the name, and a device is never replaced. A PNG is at
        // most a little larger than its raw pixels.
        std::string png(size_t(shot->pitch) * size_t(h) + size_t(h) + 65536, '\0');
        SDL_RWops* out = SDL_RWFromMem(png.data(), int(png.size()));
        bOk = out && IMG_SavePNG_RW(shot, out, 0) == 0;
        png.resize(bOk ? size_t(SDL_RWtell(out)) : 0);
        if (out)
            SDL_RWclose(out);
        std::string why;
        if (bOk && !OutputFile::WriteWhole(file, png, why)) {
            SDL_SetError("it %s", why.c_str());
            bOk = false;
        }
    }
    m_bScreenshotWritten = bOk;
    if (bOk)
        Log::Notice("Screenshot written: " + file + " (" +
                    std::to_string(std::lround(double(SDL_GetPerformanceCounter() - read) * 1000.0 /
                                               double(SDL_GetPerformanceFrequency()))) +
                    " ms to write)");
    else
        Log::Error("Cannot write the screenshot " + file + ": " + SDL_GetError());
    if (shot)
        SDL_FreeSurface(shot);
}
