#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/RendererChoice.h"

class Camera;
class DrawContext;
class Renderer;
class RenderTarget;
class TextCache;
class TextureCache;
class Window;

// Everything drawn in the window. Each frame: clear to the main camera's background, the world
// renderers through the camera (by sorting layer, order, creation), the interface canvases (by
// sorting order), then overlays other services add (notices, the ad video). The game's area of
// a wide window is drawn between dark bars.
// Headless runs have no window and draw nothing, unless an offscreen target is asked for
// (screenshots in tests and on machines without a display).
class RenderSystem : public EngineSystem {
public:
    using Overlay = std::function<void(DrawContext&)>;

    // Draws in the window when one is open (closing it when no renderer can be made there).
    explicit RenderSystem(Window* pWindow, RendererChoice renderer = RendererChoice::Automatic);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void OnRender() override;
    void OnSceneLoaded() override;

    bool hasWindow() const;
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
    // How long the last frame took to gather and draw, in milliseconds.
    double lastDrawMs() const { return m_fLastDrawMs; }
    // The last frame's draw list.
    const DrawList& drawList() const { return m_list; }

    // Texture and text caches of the current target (null when nothing is drawn).
    TextureCache* textures() const { return m_textures.get(); }
    TextCache* texts() const { return m_texts.get(); }

private:
    void CreateWindowRenderer(RendererChoice renderer);
    void CreateOffscreenTarget();
    void ResetCaches();
    void DestroyTarget();
    void WriteScreenshot();
    void DrawFrame();

    Window* m_pWindow = nullptr;  // null headless or when drawing in it failed
    // The renderer (none headless) and its textures; the caches and the list draw with it.
    std::unique_ptr<RenderTarget> m_target;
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
