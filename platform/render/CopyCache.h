#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/DrawCall.h"
#include "platform/render/TextureHandle.h"

class RenderTarget;

// For the software renderer: copies it would turn, mirror or stretch every frame (a swaying
// soldier, a mirrored one, a sprite between raster sizes) are drawn once into a texture of
// their own, turned to the nearest step of kAngleStep degrees, and then copied straight,
// which costs a small share of turning the image again each frame and allocates nothing.
// A small sprite's turned or mirrored copy is kept at once (a spinning ball comes back to
// each angle); any other once it is drawn the same in kSteadyFrames frames in a row. Copies
// not drawn for five seconds let theirs go, and the kept ones never hold more than kBudgetBytes:
// past that, the copies drawn longest ago make room, and when every kept one is in the frame,
// copies are turned each frame as before. A texture freed, or sleeping, takes its kept copies
// with it.
class CopyCache {
public:
    static constexpr float kAngleStep = 2.f;
    static constexpr uint64_t kUnusedFrames = 300;
    static constexpr int kSmallPixels = 160 * 160;
    static constexpr int kSteadyFrames = 2;
    static constexpr size_t kBudgetBytes = 8u << 20;

    explicit CopyCache(RenderTarget& target) : m_target(target) {}
    ~CopyCache();
    CopyCache(const CopyCache&) = delete;
    CopyCache& operator=(const CopyCache&) = delete;

    // Replaces the turned, mirrored and stretched copies among the calls by straight copies
    // of kept textures where it has them; once per frame.
    void Apply(std::vector<DrawCall>& calls);
    void Clear();
    size_t size() const { return m_entries.size(); }
    size_t bytes() const { return m_bytes; }

private:
    // The texture, its part, the drawn size in whole pixels, the angle step and the mirroring.
    using Key = std::tuple<TextureHandle, int, int, int, int, int, int, int, int>;
    struct Entry {
        TextureHandle texture;
        int w = 0, h = 0;  // the texture's size, the turned copy's bounds
        uint64_t lastFrame = 0;
        int frames = 0;  // frames in a row drawn so
        bool bTried = false;
    };

    bool Draw(const DrawCall& call, float fAngle, Entry& e);
    // Drops the copies of textures freed or sleeping since the last look.
    void ForgetGone();
    // Frees a kept copy: no texture drawn from went with it, so it calls for no look.
    void FreeOwn(TextureHandle& texture);
    // An upright large drawing drawn within 1% of its raster's size each way (w x h).
    static bool NearlyItsSize(const DrawCall& call, int w, int h);
    // Sets the turned copy's size in the entry; its bytes.
    static size_t Bounds(float w, float h, float fAngle, Entry& e);
    void Release(Entry& e);
    // Lets the copies drawn longest ago go (none drawn this frame) until `bytes` more fit.
    bool MakeRoom(size_t bytes);
    // The entry of the key, made when new from the node of one let go where there is one: a
    // frame that meets new copies allocates nothing for them.
    Entry& EntryFor(const Key& key);
    // Lets the entry go and keeps its node for a new one; the entry after it.
    std::map<Key, Entry>::iterator Erase(std::map<Key, Entry>::iterator it);

    RenderTarget& m_target;
    std::map<Key, Entry> m_entries;
    std::vector<std::map<Key, Entry>::node_type> m_spare;
    std::vector<Entry*> m_oldest;  // kept between frames: making room allocates nothing
    uint64_t m_frame = 0;
    size_t m_bytes = 0;      // of the kept textures
    uint64_t m_iLosses = 0;  // the target's when the copies of textures gone were last dropped
};
