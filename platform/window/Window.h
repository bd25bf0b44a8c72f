#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"

// The game's window and the system's events. Each frame it reads every waiting event: pointer
// and back key into Input, closing into the engine's quit request, the window's focus and the
// app's trips to the background into AppFocus. Drawing lives beside it (RenderSystem draws
// into this window and hears when what it showed is gone).
// The game is portrait: a window wider than the reference screen's shape shows the game in a
// centred portrait area between bars, and the screen the game sees (Screen) is that area.
class Window : public EngineSystem {
public:
    // With bOpen, opens a resizable portrait window of about the given size (points); a size
    // of 0 fits the display (PortraitSize). Headless runs open none.
    Window(bool bOpen, int iWidth, int iHeight);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The default window on a display whose usable area is that size: in the reference
    // screen's shape, nine tenths of the usable height (room for the title bar), never wider
    // than the display; a small fixed size when the display is unknown.
    struct Size {
        int width = 0, height = 0;
    };
    static Size PortraitSize(int iUsableWidth, int iUsableHeight);

    // Output pixels, y down, as a renderer on the window counts them.
    struct PixelArea {
        int x = 0, y = 0, w = 0, h = 0;
    };

    bool isOpen() const { return m_iId != 0; }
    // The system's number for the window (0: none), for drawing in it.
    uint32_t id() const { return m_iId; }
    // Drawing failed for good: the window goes, and a windowed run cannot go on.
    void Close();
    // The game's part of the output, and the whole output.
    const PixelArea& gameArea() const { return m_gameArea; }
    int outputWidth() const { return m_iOutputWidth; }
    int outputHeight() const { return m_iOutputHeight; }
    // Measures the output again (as the renderer on the window counts pixels) and sets
    // Screen to the game's area.
    void MeasureOutput();

    // Shown again, resized, uncovered: what the window holds may be gone.
    void OnExposed(std::function<void()> f) { m_onExposed = std::move(f); }
    // The system dropped every texture (a phone's app back from the background, a lost
    // graphics device).
    void OnTexturesLost(std::function<void()> f) { m_onTexturesLost = std::move(f); }

    void OnPollInput() override;
    // Waits up to fSeconds for the window's next event (a touch, a key, a resize), which is
    // left for the next frame to take; returns at once when one is waiting. Never spins: where
    // SDL cannot sleep until an event, it looks every 60th of a second.
    void WaitForEvent(double fSeconds);

private:
    // Queues a pointer event at window pixels (y down, relative to the game area's origin):
    // events over the bars are dropped, but the release of a press made over the game is
    // kept at the area's edge, so that press always ends.
    void QueuePointer(Input::PointerEventType type, float fX, float fY);

    uint32_t m_iId = 0;
    bool m_bVideoStarted = false;
    int m_iOutputWidth = 1, m_iOutputHeight = 1;  // the drawable, in pixels
    PixelArea m_gameArea;
    bool m_bPressed = false;  // a press over the game is down
    std::function<void()> m_onExposed, m_onTexturesLost;
};
