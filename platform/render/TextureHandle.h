#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

// Names one texture of the drawing target (TextureSlots issues them): its slot and the
// slot's generation. Freeing a texture moves its slot to the next generation, so a handle
// kept past the free never names the texture made in that slot later. The default handle
// names none.
struct TextureHandle {
    uint32_t slot = 0;  // 1 + the slot's index; 0: no texture
    uint32_t generation = 0;

    explicit operator bool() const { return slot != 0; }
    auto operator<=>(const TextureHandle&) const = default;
};

template <>
struct std::hash<TextureHandle> {
    size_t operator()(const TextureHandle& h) const noexcept {
        return std::hash<uint64_t>()(uint64_t(h.slot) << 32 | h.generation);
    }
};
