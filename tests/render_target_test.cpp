/*
 * Checks how RenderTarget hands out texture handles, using a software renderer on an 8 x 8 surface
 * so that no window is needed. Handles are followed through freeing, slot reuse, emptying,
 * refilling and closing; debug builds also check that a stale handle stops the program.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/TextureHandle.h"
#include "platform/render/detail/RenderTarget.h"

namespace {
class RenderTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        m_target.Open(renderer, surface);
    }
    TextureHandle Make(int w, int h) {
        return m_target.Add(SDL_CreateTexture(m_target.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, w, h));
    }

    RenderTarget m_target;
};
}  // namespace

// A freed texture's slot serves the next one under a new generation: the old handle names
// nothing, and the new one its own texture. A sleeping texture keeps its handle and size.
TEST_F(RenderTargetTest, AFreedSlotsNextTextureHasAHandleOfItsOwn) {
    const TextureHandle first = Make(4, 3), other = Make(2, 2);
    ASSERT_TRUE(first);
    EXPECT_NE(first, other);
    m_target.Free(first);
    EXPECT_FALSE(m_target.Drawable(first));
    const TextureHandle next = Make(5, 6);
    EXPECT_EQ(next.slot, first.slot);
    EXPECT_NE(next, first);
    EXPECT_TRUE(m_target.Drawable(next));
    // The reused slot counts once: next took the place of first, and other is still held.
    EXPECT_EQ(m_target.count(), 2u);

    // The counter may already be above zero, so the check is relative: one round of Empty and Fill
    // raises it by one.
    const uint64_t losses = m_target.losses();
    m_target.Empty(next);
    EXPECT_FALSE(m_target.Drawable(next));
    EXPECT_EQ(m_target.Get(next), nullptr);
    int w = 0, h = 0;
    m_target.SizeOf(next, w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
    m_target.Fill(next, SDL_CreateTexture(m_target.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, 5, 6));
    EXPECT_TRUE(m_target.Drawable(next));
    EXPECT_EQ(m_target.losses(), losses + 1);

    // Closed, the target refuses every handle it issued; nothing names a texture.
    m_target.Close();
    EXPECT_EQ(m_target.count(), 0u);
    EXPECT_FALSE(m_target.Drawable(other));
    EXPECT_FALSE(m_target.Drawable(next));
    EXPECT_FALSE(m_target.Drawable(TextureHandle{}));
}

#ifndef NDEBUG
TEST_F(RenderTargetTest, AHandleUsedAfterItsTextureWasFreedStopsADebugBuild) {
    // This style runs each death check in a freshly started copy of the test program instead of a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TextureHandle gone = Make(4, 4);
    m_target.Free(gone);
    const TextureHandle next = Make(4, 4);
    // The slot has to be occupied again, so that only the generation can tell gone from the live
    // texture in its place.
    ASSERT_EQ(next.slot, gone.slot);
    const char* why = "a texture handle is used after its texture was freed";
    EXPECT_DEATH(m_target.Get(gone), why);
    EXPECT_DEATH(m_target.Free(gone), why);
    EXPECT_DEATH(m_target.Empty(gone), why);
    // A slot that was never issued stops with the same message as a stale generation.
    EXPECT_DEATH(m_target.Get(TextureHandle{99, 0}), why);
}
#endif
