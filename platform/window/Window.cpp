/*
 * Opens the SDL window and turns its events into the game's input, focus and quit state. Each poll
 * first measures the renderer's output, which sets the game area and Screen, then takes pointer
 * positions to output pixels, into the game area and, in QueuePointer, to Screen's upward y. The
 * window is kept as an SDL id and looked up on each use, so polling after Close does nothing.
 * WaitForEvent leaves what arrives queued for the next poll.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/window/AppFocus.h"

namespace {
// The largest centred area of the output no wider than the reference screen's shape.
Window::PixelArea PortraitArea(int iWidth, int iHeight) {
    // Only the width is ever cut. If the reference shape were 9:16, a 1920 x 1080 output would
    // give 1080 * 9 / 16 = 607 and an area starting at x = (1920 - 607) / 2 = 656.
    const long widest =
        static_cast<long>(iHeight) * Screen::kReferenceWidth / Screen::kReferenceHeight;
    if (iWidth <= widest)
        return {0, 0, iWidth, iHeight};
    const int w = static_cast<int>(std::max(1L, widest));
    return {(iWidth - w) / 2, 0, w, iHeight};
}

// Id 0 means no window, and SDL returns null for an id whose window is gone, so callers test the
// result.
SDL_Window* Native(uint32_t iId) {
    return iId ? SDL_GetWindowFromID(iId) : nullptr;
}
}  // namespace

Window::Size Window::PortraitSize(int iUsableWidth, int iUsableHeight) {
    constexpr int kFallbackWidth = 450, kFallbackHeight = 800;
    constexpr int kSmallest = 160;
    if (iUsableWidth < kSmallest || iUsableHeight < kSmallest)
        return {kFallbackWidth, kFallbackHeight};
    // Height leads; width takes over only when the result is too wide. With a 9:16 shape, 1000 x
    // 1000 usable gives 506 x 900, while 400 x 1000 gives 400 x 711.
    int h = iUsableHeight * 9 / 10;
    int w = h * Screen::kReferenceWidth / Screen::kReferenceHeight;
    if (w > iUsableWidth) {
        w = iUsableWidth;
        h = w * Screen::kReferenceHeight / Screen::kReferenceWidth;
    }
    return {w, h};
}

Window::Window(bool bOpen, int iWidth, int iHeight) {
    // Done before the bOpen test, so a headless run also starts out focused.
    AppFocus::Reset();
    if (!bOpen)
        return;
    // Touch arrives as finger events; mouse events made up from touches would double taps.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return;
    }
    // Recorded apart from the window id, so the destructor shuts video down even when no window
    // was created or it was closed earlier.
    m_bVideoStarted = true;
    // One missing dimension replaces both. When the display cannot be asked, usable stays zero and
    // the fallback size results.
    if (iWidth <= 0 || iHeight <= 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = {};
        const Size fit = PortraitSize(usable.w, usable.h);
        iWidth = fit.width;
        iHeight = fit.height;
    }
    SDL_Window* window =
        SDL_CreateWindow("Crown Keep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, iWidth,
                         iHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    m_iId = window ? SDL_GetWindowID(window) : 0;
    if (!window)
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
}

Window::~Window() {
    Close();
    if (m_bVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Close() {
    if (SDL_Window* window = Native(m_iId))
        SDL_DestroyWindow(window);
    m_iId = 0;
}

void Window::MeasureOutput() {
    SDL_Window* window = Native(m_iId);
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    int w = 0, h = 0;
    // Without a renderer, or with an empty output, the last measurements and Screen stay as they
    // were.
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        m_iOutputWidth = w;
        m_iOutputHeight = h;
        m_gameArea = PortraitArea(w, h);
        Screen::width = m_gameArea.w;
        Screen::height = m_gameArea.h;
    }
}

void Window::QueuePointer(Input::PointerEventType type, float fX, float fY) {
    const float w = float(Screen::width), h = float(Screen::height);
    const bool bInside = fX >= 0 && fX < w && fY >= 0 && fY < h;
    // Moves off the area are dropped even during a press; only the release that ends it gets
    // through.
    const bool bEndsPress = type == Input::PointerEventType::Release && m_bPressed;
    if (!bInside && !bEndsPress)
        return;
    if (type == Input::PointerEventType::Press)
        m_bPressed = true;
    else if (type == Input::PointerEventType::Release)
        m_bPressed = false;
    // A release at x = 470 on an area 450 wide is queued at 449. The flip then makes y count
    // upwards: the top row becomes h, the lowest 1.
    fX = std::clamp(fX, 0.f, w - 1);
    fY = std::clamp(fY, 0.f, h - 1);
    Input::Queue({type, {fX, h - fY}});
}

void Window::WaitForEvent(double fSeconds) {
    if (fSeconds <= 0)
        return;
    const Uint64 end = SDL_GetTicks64() + Uint64(std::lround(fSeconds * 1000.0));
    // SDL's wait sleeps until an event only with these drivers; with the others it would look
    // every millisecond, where looking every 60th of a second is as prompt to the eye.
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* sleeper : {"x11", "wayland", "windows", "cocoa"})
        if (driver && std::strcmp(driver, sleeper) == 0) {
            // The times are unsigned, so end - now is taken only while now is the earlier.
            if (const Uint64 now = SDL_GetTicks64(); now < end)
                SDL_WaitEventTimeout(nullptr, int(end - now));
            return;
        }
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        // SDL_HasEvents looks only at the queue, so the system's events must be pumped into it
        // first.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
        // The last sleep is cut to the time left: 40 ms is slept as about 16, 16 and 8.
        SDL_Delay(Uint32(std::min<Uint64>(end - now, 16)));
    }
}

void Window::OnPollInput() {
    SDL_Window* window = Native(m_iId);
    if (!window)
        return;
    MeasureOutput();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window, &winW, &winH);
    // Window points to output pixels (high-DPI windows have more), then into the game's area.
    const float outW = float(m_iOutputWidth), outH = float(m_iOutputHeight);
    // 900 pixels across a 450 point window give 2, so a click at x = 100 becomes pixel 200 before
    // the area's offset comes off.
    const float sx = outW / float(std::max(1, winW));
    const float sy = outH / float(std::max(1, winH));
    auto pointer = [&](Input::PointerEventType type, float x, float y) {
        QueuePointer(type, x - float(m_gameArea.x), y - float(m_gameArea.y));
    };
    auto fromWindow = [&](Input::PointerEventType type, float x, float y) {
        pointer(type, x * sx, y * sy);
    };
    // SDL gives finger positions as fractions of the window, so they scale by the output size, not
    // by sx and sy.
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
                // Called for every window event, focus changes included.
                if (m_onExposed)
                    m_onExposed();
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
                if (m_onTexturesLost)
                    m_onTexturesLost();
                break;
            case SDL_KEYDOWN:
                // Repeats are skipped, so holding the key counts as one press.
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
                // Touches already come as finger events, so mouse events SDL makes from them are
                // ignored here as well.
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
