#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/RendererChoice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
class Camera;
class DrawContext;
class Renderer;
class TextCache;
class TextureCache;

// The window and everything drawn in it. Each frame: clear to the main camera's background,
// the world renderers through the camera (by sorting layer, order, creation), the interface
// canvases (by sorting order), then overlays other services add (notices, the ad video).
// Headless runs have no window and draw nothing, unless an offscreen target is asked for
// (screenshots in tests and on machines without a display). The window's focus and the app's
// trips to the background are reported to AppFocus.
// The game is portrait: a window wider than the reference screen's shape draws the game in a
// centred portrait area between dark bars, and the screen the game sees is that area.
class RenderSystem : public EngineSystem {
public:
    using Overlay = std::function<void(DrawContext&)>;

    // With bWindow, opens a resizable portrait window of about the given size (points); a
    // size of 0 fits the display (PortraitWindowSize).
    RenderSystem(bool bWindow, int iWindowWidth, int iWindowHeight,
                 RendererChoice renderer = RendererChoice::Automatic);
    // The default window on a display whose usable area is that size: in the reference
    // screen's shape, nine tenths of the usable height (room for the title bar), never wider
    // than the display; a small fixed size when the display is unknown.
    struct WindowSize {
        int width = 0, height = 0;
    };
    static WindowSize PortraitWindowSize(int iUsableWidth, int iUsableHeight);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void OnPollInput() override;
    void OnRender() override;
    void OnSceneLoaded() override;

    bool hasWindow() const { return m_pWindow != nullptr; }
    // Draws every frame into a memory surface of the screen size, with the software renderer.
    void EnableOffscreen();
    // The next drawn frame is written to the file as PNG (starts offscreen drawing in
    // headless runs). Logs "Screenshot written: FILE (N ms to write)" or an error.
    void RequestScreenshot(const std::string& sFile);
    // Whether the last requested screenshot was written.
    bool screenshotWritten() const { return m_bScreenshotWritten; }

    // Overlays draw in screen pixels after the interface, in the order added.
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int iId);

    // World renderers in the order they are drawn (active and enabled ones only).
    const std::vector<Renderer*>& SortedRenderers();

    // Registration by the components themselves.
    void Register(Renderer* pRenderer);
    void Unregister(Renderer* pRenderer);
    void Register(Camera* pCamera);
    void Unregister(Camera* pCamera);
    const std::vector<Camera*>& cameras() const { return m_cameras; }

    // Frames drawn so far (a window whose frame did not change is not drawn again).
    unsigned long long framesDrawn() const { return m_framesDrawn; }
    // Waits up to fSeconds for the window's next event (a touch, a key, a resize), which is
    // left for the next frame to take; returns at once when one is waiting. Never spins: where
    // SDL cannot sleep until an event, it looks every 60th of a second.
    void WaitForEvent(double fSeconds);
    // How long the last frame took to gather and draw, in milliseconds.
    double lastDrawMs() const { return m_fLastDrawMs; }
    // The last frame's draw list, and the renderer it is made on.
    const DrawList& drawList() const { return m_list; }
    SDL_Renderer* renderer() const { return m_pRenderer; }

    // Whether an OpenGL driver of that name draws on the processor (Mesa's software ones).
    static bool DrawsOnTheProcessor(const std::string& sGraphicsDriver);

    // Texture and text caches of the current target (null when nothing is drawn).
    TextureCache* textures() const { return m_textures.get(); }
    TextCache* texts() const { return m_texts.get(); }

private:
    void OpenWindow(int iWidth, int iHeight, RendererChoice renderer);
    void CreateOffscreenTarget();
    void ResetCaches();
    void DestroyTarget();
    void UpdateScreenSize();
    // Queues a pointer event at window pixels (y down, relative to the drawing area's
    // origin): events over the bars are dropped, but the release of a press made over the
    // game is kept at the area's edge, so that press always ends.
    void QueuePointer(Input::PointerEventType type, float fX, float fY);
    void WriteScreenshot();
    void DrawFrame();

    // Output pixels, y down, as the renderer counts them.
    struct PixelArea {
        int x = 0, y = 0, w = 0, h = 0;
    };

    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Surface* m_pOffscreen = nullptr;
    int m_iOutputWidth = 1, m_iOutputHeight = 1;  // the drawable, in pixels
    PixelArea m_gameArea;                         // the game's part of the output
    bool m_bPressed = false;                      // a press over the game is down
    bool m_bVideoStarted = false;
    bool m_bOffscreen = false;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<TextCache> m_texts;
    std::vector<Renderer*> m_renderers, m_sorted;
    std::vector<Camera*> m_cameras;
    std::vector<std::pair<int, Overlay>> m_overlays;
    int m_iNextOverlay = 1;
    std::string m_sScreenshot;
    bool m_bScreenshotWritten = false;
    DrawList m_list;
    bool m_bRedraw = true;  // the window must be drawn again, changed or not
    double m_fLastDrawMs = 0;
    unsigned long long m_framesDrawn = 0;
    bool m_bSoftware = false;  // the renderer draws on the processor
};
