#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/CopyCache.h"
#include "platform/render/DrawCall.h"
#include "platform/render/TextureHandle.h"

class RenderTarget;

// A frame's calls to the renderer, gathered first and then made. The calls a frame starts
// with that stay the same frame after frame (the sky, the hills, the tower behind everything
// that moves), as long as each is large, are drawn once into an opaque texture of the
// frame's size, and later frames copy that in one go before making the rest; it is drawn
// again when those calls change (a new window size changes them all), and the textures only
// it drew may sleep meanwhile (TextureCache::Sleep). A frame the same as the last can be left
// undrawn. The lists keep their storage from frame to frame: a steady frame allocates
// nothing.
class DrawList {
public:
    // Frames in a row the first calls must stay the same before they are kept drawn.
    static constexpr int kSteadyFrames = 10;
    // Pixels the kept texture holds beyond each edge of the area: the kept calls may move as
    // far together (the camera shakes) and still be copied from it.
    static constexpr int kKeptMargin = 48;

    // Draws on the target's renderer, with textures of the target.
    explicit DrawList(RenderTarget& target) : m_target(target), m_copies(target) {}
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Starts gathering a frame: the calls of the last one are kept to compare.
    std::vector<DrawCall>& Begin();
    const std::vector<DrawCall>& calls() const { return m_calls; }
    // Whether the frame gathered is the same as the last one made.
    bool SameAsLast() const { return m_calls == m_last; }
    // How many first calls the kept texture holds (0: none).
    size_t keptCalls() const { return m_kept; }

    // Makes the frame's calls on the renderer's target, whose drawing area (viewport) is
    // w x h pixels at the given place of the output (x, y, w, h). bSoftware: the software
    // renderer, whose turned, mirrored and stretched copies are kept (CopyCache).
    // bOverLast: the target still shows the last frame made (a software window's surface), so
    // only the part where calls changed is made again.
    // wake: called for each texture about to be drawn (TextureCache::Wake).
    void Submit(const int viewport[4], bool bSoftware, bool bOverLast,
                const std::function<void(TextureHandle)>& wake);
    // When the last Submit kept more calls drawn: the textures only those calls drew, which
    // the frame needs no longer (each once).
    const std::vector<TextureHandle>& keptOnly() const { return m_keptOnly; }
    // Drops the kept turned copies: each is made again when next drawn.
    void LetCopiesGo() { m_copies.Clear(); }
    // Drops the kept texture and copies (its renderer goes, or a new scene draws others).
    void Reset();

    // The calls straight to the target's renderer, in order. With a pool (the software
    // renderer's, made when first needed), a stretched copy up to kPoolSide each way is
    // stretched into it first and copied from it at its size: the renderer would make and
    // free a temporary image for each blended stretch.
    static void Make(RenderTarget& target, const DrawCall* pCalls, size_t count,
                     TextureHandle* pPool = nullptr);
    static constexpr int kPoolSide = 512;

private:
    // bMoved: the kept calls moved since they were drawn into it.
    void Keep(const int viewport[4], size_t count, bool bMoved,
              const std::function<void(TextureHandle)>& wake);
    // Whether the kept calls are those drawn into the kept texture, in place or all moved as
    // far (no further than its margin): how far.
    bool KeptMoved(float moved[2]) const;
    // Over the last frame, limits drawing to where the calls as made differ from its calls;
    // false when nothing that shows differs.
    bool ClipToChange(const int viewport[4], bool bOverLast);
    // After a frame is made: drawing is unlimited again, and its calls are the last made.
    void Made();

    RenderTarget& m_target;
    std::vector<DrawCall> m_calls, m_last;
    std::vector<DrawCall> m_made;       // the calls as made, kept copies in place
    std::vector<DrawCall> m_lastMade;   // the last frame's, on the target now
    std::vector<DrawCall> m_keptCalls;  // as drawn into the kept texture
    std::vector<DrawCall> m_moved;      // those drawn into it, moved into its margin
    std::vector<TextureHandle> m_keptOnly;
    CopyCache m_copies;
    TextureHandle m_keptTexture;
    int m_iKeptW = 0, m_iKeptH = 0;
    size_t m_kept = 0;
    // How many first calls each of the last frames shared with the one before (a ring).
    std::array<size_t, kSteadyFrames> m_recent{};
    int m_iNextRecent = 0, m_iRecentFrames = 0;
    bool m_bCannotKeep = false;  // the renderer cannot draw into a texture
    TextureHandle m_pool;        // for stretched copies (Make)
};
