#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/CopyCache.h"
#include "platform/render/DrawCall.h"

struct SDL_Renderer;
struct SDL_Texture;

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

    DrawList() = default;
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
    // wake: the texture to draw for one the calls hold (TextureCache::Wake).
    void Submit(SDL_Renderer* pRenderer, const int viewport[4], bool bSoftware, bool bOverLast,
                const std::function<SDL_Texture*(SDL_Texture*)>& wake);
    // When the last Submit kept more calls drawn: the textures only those calls drew, which
    // the frame needs no longer (each once).
    const std::vector<SDL_Texture*>& keptOnly() const { return m_keptOnly; }
    // The calls gathered draw `to` where they drew `from` (a texture's stand-in).
    void Rename(SDL_Texture* from, SDL_Texture* to);
    // Textures let go since the last frame was made, before this one is: their kept copies
    // go (CopyCache::Forget), and the kept start holds no call the last frame made with one
    // (a new texture at its address would look like it).
    void Forget(const std::vector<SDL_Texture*>& gone);
    // Drops the kept turned copies: each is made again when next drawn.
    void LetCopiesGo() { m_copies.Clear(); }
    // Drops the kept texture and copies (its renderer goes, or a new scene draws others).
    void Reset();

    // The calls straight to the renderer, in order. With a pool (the software renderer's, made
    // when first needed), a stretched copy up to kPoolSide each way is stretched into it
    // first and copied from it at its size: the renderer would make and free a temporary
    // image for each blended stretch.
    static void Make(SDL_Renderer* pRenderer, const DrawCall* pCalls, size_t count,
                     SDL_Texture** ppPool = nullptr);
    static constexpr int kPoolSide = 512;

private:
    // bMoved: the kept calls moved since they were drawn into it.
    void Keep(SDL_Renderer* pRenderer, const int viewport[4], size_t count, bool bMoved,
              const std::function<SDL_Texture*(SDL_Texture*)>& wake);
    // Whether the kept calls are those drawn into the kept texture, in place or all moved as
    // far (no further than its margin): how far.
    bool KeptMoved(float moved[2]) const;
    // Over the last frame, limits drawing to where the calls as made differ from its calls;
    // false when nothing that shows differs.
    bool ClipToChange(SDL_Renderer* pRenderer, const int viewport[4], bool bOverLast);
    // After a frame is made: drawing is unlimited again, and its calls are the last made.
    void Made(SDL_Renderer* pRenderer);

    std::vector<DrawCall> m_calls, m_last;
    std::vector<DrawCall> m_made;       // the calls as made, kept copies in place
    std::vector<DrawCall> m_lastMade;   // the last frame's, on the target now
    std::vector<DrawCall> m_keptCalls;  // as drawn into the kept texture
    std::vector<DrawCall> m_moved;      // those drawn into it, moved into its margin
    uint64_t m_iCopiesReleased = 0;
    std::vector<SDL_Texture*> m_keptOnly;
    CopyCache m_copies;
    SDL_Texture* m_pKept = nullptr;
    int m_iKeptW = 0, m_iKeptH = 0;
    size_t m_kept = 0;
    // The first call of the last frame made with a texture let go since (none: the size).
    size_t m_letGoAt = SIZE_MAX;
    // How many first calls each of the last frames shared with the one before (a ring).
    std::array<size_t, kSteadyFrames> m_recent{};
    int m_iNextRecent = 0, m_iRecentFrames = 0;
    bool m_bCannotKeep = false;      // the renderer cannot draw into a texture
    SDL_Texture* m_pPool = nullptr;  // for stretched copies (Make)
};
