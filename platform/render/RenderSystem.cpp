#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawCall.h"
#include "platform/render/DrawContext.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/services/AppFocus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace {
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.f));
}

// The bars beside a portrait game in a wide window: the outline colour of the art.
constexpr uint8_t kBarR = 0x2b, kBarG = 0x21, kBarB = 0x18;

// The largest centred area of the output no wider than the reference screen's shape.
SDL_Rect PortraitArea(int iWidth, int iHeight) {
    const long widest =
        static_cast<long>(iHeight) * Screen::kReferenceWidth / Screen::kReferenceHeight;
    if (iWidth <= widest)
        return {0, 0, iWidth, iHeight};
    const int w = static_cast<int>(std::max(1L, widest));
    return {(iWidth - w) / 2, 0, w, iHeight};
}
// What draws for the current OpenGL context ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty
// when the renderer is not an OpenGL one.
std::string GraphicsDriver() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kRendererName = 0x1F01;  // GL_RENDERER
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(kRendererName) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

bool RenderSystem::DrawsOnTheProcessor(const std::string& sGraphicsDriver) {
    for (const char* s : {"llvmpipe", "softpipe", "swrast"})
        if (sGraphicsDriver.find(s) != std::string::npos)
            return true;
    return false;
}

RenderSystem::WindowSize RenderSystem::PortraitWindowSize(int iUsableWidth, int iUsableHeight) {
    constexpr int kFallbackWidth = 450, kFallbackHeight = 800;
    constexpr int kSmallest = 160;
    if (iUsableWidth < kSmallest || iUsableHeight < kSmallest)
        return {kFallbackWidth, kFallbackHeight};
    int h = iUsableHeight * 9 / 10;
    int w = h * Screen::kReferenceWidth / Screen::kReferenceHeight;
    if (w > iUsableWidth) {
        w = iUsableWidth;
        h = w * Screen::kReferenceHeight / Screen::kReferenceWidth;
    }
    return {w, h};
}

RenderSystem::RenderSystem(bool bWindow, int iWindowWidth, int iWindowHeight,
                           RendererChoice renderer) {
    AppFocus::Reset();
    if (bWindow)
        OpenWindow(iWindowWidth, iWindowHeight, renderer);
}

RenderSystem::~RenderSystem() {
    DestroyTarget();
    if (m_bVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderSystem::OpenWindow(int iWidth, int iHeight, RendererChoice renderer) {
    // Touch arrives as finger events; mouse events made up from touches would double taps.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return;
    }
    m_bVideoStarted = true;
    if (iWidth <= 0 || iHeight <= 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = {};
        const WindowSize fit = PortraitWindowSize(usable.w, usable.h);
        iWidth = fit.width;
        iHeight = fit.height;
    }
    m_pWindow = SDL_CreateWindow("Crown Keep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 iWidth, iHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_pWindow) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return;
    }
    // The offscreen driver has no GPU: draw in software there.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool bSoftwareOnly = driver && std::strcmp(driver, "offscreen") == 0;
    if (!bSoftwareOnly && renderer != RendererChoice::Software) {
        m_pRenderer =
            SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gpu = m_pRenderer ? GraphicsDriver() : "";
        if (renderer == RendererChoice::Automatic && DrawsOnTheProcessor(gpu)) {
            Log::Line("The graphics driver (" + gpu +
                      ") draws on the processor: the software renderer does it cheaper");
            SDL_DestroyRenderer(m_pRenderer);
            m_pRenderer = nullptr;
        }
    }
    if (!m_pRenderer) {
        // Straight on the window's surface (a GPU-backed one would only load graphics
        // drivers for nothing).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_pRenderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(m_pWindow);
        m_pWindow = nullptr;
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_pRenderer, &info) == 0)
        Log::Line(std::string("Drawing with the ") + info.name + " renderer");
    ResetCaches();
    UpdateScreenSize();
}

void RenderSystem::EnableOffscreen() {
    if (m_pWindow || m_bOffscreen)
        return;
    m_bOffscreen = true;
    CreateOffscreenTarget();
}

void RenderSystem::CreateOffscreenTarget() {
    DestroyTarget();
    m_pOffscreen = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, Screen::width), std::max(1, Screen::height), 32, SDL_PIXELFORMAT_ARGB8888);
    m_pRenderer = m_pOffscreen ? SDL_CreateSoftwareRenderer(m_pOffscreen) : nullptr;
    if (!m_pRenderer) {
        Log::Error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        return;
    }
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
    if (!m_pRenderer)
        return;
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    m_bSoftware =
        SDL_GetRendererInfo(m_pRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    m_textures = std::make_unique<TextureCache>(m_pRenderer);
    // The kept copies are many small blocks: a large new raster (a full-screen panel over
    // the match) is worth more than the copies it hides, and the heap's freed pages go back.
    m_textures->SetMakeRoom([this] {
        m_list.LetCopiesGo();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    m_texts = std::make_unique<TextCache>(m_pRenderer);
}

void RenderSystem::DestroyTarget() {
    // Textures belong to their renderer and go first.
    m_list.Reset();
    m_texts.reset();
    m_textures.reset();
    if (m_pRenderer)
        SDL_DestroyRenderer(m_pRenderer);
    m_pRenderer = nullptr;
    if (m_pOffscreen)
        SDL_FreeSurface(m_pOffscreen);
    m_pOffscreen = nullptr;
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
}

void RenderSystem::UpdateScreenSize() {
    int w = 0, h = 0;
    if (m_pRenderer && SDL_GetRendererOutputSize(m_pRenderer, &w, &h) == 0 && w > 0 && h > 0) {
        m_iOutputWidth = w;
        m_iOutputHeight = h;
        const SDL_Rect area = PortraitArea(w, h);
        m_gameArea = {area.x, area.y, area.w, area.h};
        Screen::width = m_gameArea.w;
        Screen::height = m_gameArea.h;
    }
}

void RenderSystem::QueuePointer(Input::PointerEventType type, float fX, float fY) {
    const float w = float(Screen::width), h = float(Screen::height);
    const bool bInside = fX >= 0 && fX < w && fY >= 0 && fY < h;
    const bool bEndsPress = type == Input::PointerEventType::Release && m_bPressed;
    if (!bInside && !bEndsPress)
        return;
    if (type == Input::PointerEventType::Press)
        m_bPressed = true;
    else if (type == Input::PointerEventType::Release)
        m_bPressed = false;
    fX = std::clamp(fX, 0.f, w - 1);
    fY = std::clamp(fY, 0.f, h - 1);
    Input::Queue({type, {fX, h - fY}});
}

void RenderSystem::WaitForEvent(double fSeconds) {
    if (fSeconds <= 0)
        return;
    const Uint64 end = SDL_GetTicks64() + Uint64(std::lround(fSeconds * 1000.0));
    // SDL's wait sleeps until an event only with these drivers; with the others it would look
    // every millisecond, where looking every 60th of a second is as prompt to the eye.
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* sleeper : {"x11", "wayland", "windows", "cocoa"})
        if (driver && std::strcmp(driver, sleeper) == 0) {
            if (const Uint64 now = SDL_GetTicks64(); now < end)
                SDL_WaitEventTimeout(nullptr, int(end - now));
            return;
        }
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
        SDL_Delay(Uint32(std::min<Uint64>(end - now, 16)));
    }
}

void RenderSystem::OnPollInput() {
    if (!m_pWindow)
        return;
    UpdateScreenSize();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(m_pWindow, &winW, &winH);
    // Window points to output pixels (high-DPI windows have more), then into the game's area.
    const float outW = float(m_iOutputWidth), outH = float(m_iOutputHeight);
    const float sx = outW / float(std::max(1, winW));
    const float sy = outH / float(std::max(1, winH));
    auto pointer = [&](Input::PointerEventType type, float x, float y) {
        QueuePointer(type, x - float(m_gameArea.x), y - float(m_gameArea.y));
    };
    auto fromWindow = [&](Input::PointerEventType type, float x, float y) {
        pointer(type, x * sx, y * sy);
    };
    auto fromTouch = [&](Input::PointerEventType type, float x, float y) {
        pointer(type, x * outW, y * outH);
    };
    using T = Input::PointerEventType;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Engine::Current().quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                // Shown again, resized, uncovered: what the window holds may be gone.
                m_bRedraw = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    AppFocus::SetWindowFocused(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    AppFocus::SetWindowFocused(true);
                // A browser tab out of sight.
                else if (e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    AppFocus::SetInBackground(true);
                else if (e.window.event == SDL_WINDOWEVENT_SHOWN)
                    AppFocus::SetInBackground(false);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The system dropped every texture (a phone's app back from the background,
                // a lost graphics device): they are made again as they are drawn.
                Log::Line("Render: the textures were lost; drawing them again");
                ResetCaches();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_AC_BACK && e.key.repeat == 0)
                    Input::PressBack();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                AppFocus::SetInBackground(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                AppFocus::SetInBackground(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    fromWindow(e.type == SDL_MOUSEBUTTONDOWN ? T::Press : T::Release,
                               float(e.button.x), float(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    fromWindow(T::Move, float(e.motion.x), float(e.motion.y));
                break;
            case SDL_FINGERDOWN:
                fromTouch(T::Press, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_FINGERMOTION:
                fromTouch(T::Move, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_FINGERUP:
                fromTouch(T::Release, e.tfinger.x, e.tfinger.y);
                break;
            default:
                break;
        }
    }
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
    if (m_bOffscreen &&
        (!m_pOffscreen || m_pOffscreen->w != Screen::width || m_pOffscreen->h != Screen::height))
        CreateOffscreenTarget();
    if (!m_pRenderer)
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

    // A texture let go since the last drawn frame: a later one may have taken its address.
    const bool bLetGo = !m_textures->retired().empty() || !m_texts->retired().empty();
    // A window showing what it showed is left alone: an idle screen costs little.
    if (m_pWindow && !bLetGo && !m_bRedraw && m_sScreenshot.empty() && m_list.SameAsLast())
        return;
    m_bRedraw = false;
    int viewport[4] = {0, 0, Screen::width, Screen::height};
    if (m_pWindow) {
        // Clearing ignores the viewport: the bars first, then the game's area over them.
        SDL_SetRenderDrawColor(m_pRenderer, kBarR, kBarG, kBarB, 255);
        SDL_RenderClear(m_pRenderer);
        viewport[0] = m_gameArea.x;
        viewport[1] = m_gameArea.y;
        const SDL_Rect area{m_gameArea.x, m_gameArea.y, m_gameArea.w, m_gameArea.h};
        SDL_RenderSetViewport(m_pRenderer, &area);
    }
    m_list.Forget(m_textures->retired());
    m_list.Forget(m_texts->retired());
    m_textures->ClearRetired();
    m_texts->ClearRetired();
    m_list.Submit(m_pRenderer, viewport, m_bSoftware,
                  [&](SDL_Texture* t) { return m_textures->Wake(t); });
    // What only the kept still start draws (the sky, the tower) need not be held twice.
    for (SDL_Texture* t : m_list.keptOnly())
        if (SDL_Texture* standIn = m_textures->Sleep(t); standIn && standIn != t)
            m_list.Rename(t, standIn);
    ++m_framesDrawn;

    if (!m_sScreenshot.empty())
        WriteScreenshot();
    if (m_pWindow)
        SDL_RenderPresent(m_pRenderer);
}

void RenderSystem::WriteScreenshot() {
    std::string file;
    file.swap(m_sScreenshot);
    // The game's area (the viewport), without the bars of a wide window.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    if (m_pWindow) {
        w = m_gameArea.w;
        h = m_gameArea.h;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool bOk = shot && SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            shot->pixels, shot->pitch) == 0;
    // From here on the cost is the file's, not the frame's; the log line says how much.
    const Uint64 read = SDL_GetPerformanceCounter();
    if (bOk) {
        // The target's alpha means nothing on screen; the picture is opaque.
        auto* px = static_cast<uint8_t*>(shot->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * shot->pitch + x * 4 + 3] = 255;
        bOk = IMG_SavePNG(shot, file.c_str()) == 0;
    }
    if (bOk) {
        // A full disk can cut the file short without the writer noticing: it is read back.
        SDL_Surface* back = IMG_Load(file.c_str());
        bOk = back && back->w == w && back->h == h;
        if (back)
            SDL_FreeSurface(back);
        if (!bOk) {
            SDL_SetError("the file was cut short (is the disk full?)");
            std::remove(file.c_str());
        }
    }
    m_bScreenshotWritten = bOk;
    if (bOk)
        Log::Line("Screenshot written: " + file + " (" +
                  std::to_string(std::lround(double(SDL_GetPerformanceCounter() - read) * 1000.0 /
                                             double(SDL_GetPerformanceFrequency()))) +
                  " ms to write)");
    else
        Log::Error("Cannot write the screenshot " + file + ": " + SDL_GetError());
    if (shot)
        SDL_FreeSurface(shot);
}
