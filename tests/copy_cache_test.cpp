#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/CopyCache.h"
#include "platform/render/DrawCall.h"
#include "platform/render/DrawList.h"
#include "platform/render/detail/RenderTarget.h"

namespace {
// A stretch of a small texture kept in a quarter of the budget (a little less), so four
// fill it.
const int kSide = static_cast<int>(std::sqrt(double(CopyCache::kBudgetBytes) / 16)) - 4;

class CopyCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_pSurface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(m_pSurface);
        ASSERT_NE(renderer, nullptr);
        m_target.Open(renderer, m_pSurface);
        m_source = Plain(0xffff0000u);
        ASSERT_TRUE(m_source);
    }
    void TearDown() override { m_cache.Clear(); }
    // A 10 x 10 texture of one colour (ARGB).
    TextureHandle Plain(uint32_t argb) {
        SDL_Texture* t = SDL_CreateTexture(m_target.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, 10, 10);
        const std::vector<uint32_t> px(100, argb);
        if (t)
            SDL_UpdateTexture(t, nullptr, px.data(), 10 * 4);
        return m_target.Add(t);
    }
    DrawCall Stretch(int iExtra) const {
        DrawCall c;
        c.kind = DrawCall::Kind::Copy;
        c.texture = m_source;
        c.color = {255, 255, 255, 255};
        c.src[2] = c.src[3] = 10;
        c.dst[2] = float(kSide + iExtra);
        c.dst[3] = float(kSide);
        return c;
    }
    // One frame drawing the stretches; which of them came out as kept copies.
    std::vector<bool> Frame(const std::vector<int>& extras) {
        std::vector<DrawCall> calls;
        for (int e : extras)
            calls.push_back(Stretch(e));
        m_cache.Apply(calls);
        m_made = calls;
        std::vector<bool> kept;
        for (const DrawCall& c : calls)
            kept.push_back(c.texture != m_source);
        return kept;
    }
    // The colour the last frame's calls draw at the target's corner (ARGB).
    uint32_t Drawn() {
        DrawList::Make(m_target, m_made.data(), m_made.size());
        SDL_RenderFlush(m_target.renderer());
        return static_cast<const uint32_t*>(m_pSurface->pixels)[5 * m_pSurface->pitch / 4 + 5];
    }

    SDL_Surface* m_pSurface = nullptr;
    RenderTarget m_target;
    TextureHandle m_source;
    CopyCache m_cache{m_target};
    std::vector<DrawCall> m_made;
};
}  // namespace

TEST_F(CopyCacheTest, ThePastBudgetCopyPushesOutTheOneDrawnLongestAgo) {
    // Four steady stretches fill the budget, one after another.
    for (int i = 0; i < 4; ++i) {
        Frame({i});
        EXPECT_EQ(Frame({i}), std::vector<bool>{true}) << i;
    }
    EXPECT_LE(m_cache.bytes(), CopyCache::kBudgetBytes);
    Frame({1, 2, 3});  // the first is now the one drawn longest ago
    Frame({4});
    EXPECT_EQ(Frame({4}), std::vector<bool>{true});
    EXPECT_LE(m_cache.bytes(), CopyCache::kBudgetBytes);
    // The others are still kept at once; the first must be steady again to come back.
    EXPECT_EQ(Frame({1, 2, 3, 0}), (std::vector<bool>{true, true, true, false}));
}

TEST_F(CopyCacheTest, CopiesInTheFrameAreNeverPushedOut) {
    for (int i = 0; i < 4; ++i) {
        Frame({i});
        Frame({i});
    }
    // All four are in the frame: the fifth is turned each frame instead.
    Frame({0, 1, 2, 3, 4});
    EXPECT_EQ(Frame({0, 1, 2, 3, 4}), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_LE(m_cache.bytes(), CopyCache::kBudgetBytes);
}

// A texture freed and another made in its slot (where SDL may well put it at the same address)
// is never drawn as the first one's kept copy: the copies go with the texture. Another
// texture's going leaves them.
TEST_F(CopyCacheTest, ANewTextureInAFreedSlotIsNeverDrawnAsTheOldOnesCopy) {
    Frame({0});
    ASSERT_EQ(Frame({0}), std::vector<bool>{true});
    ASSERT_EQ(Drawn() & 0xffffffu, 0xff0000u);
    const size_t bytes = m_cache.bytes();
    m_target.Free(Plain(0xff00ff00u));
    EXPECT_EQ(Frame({0}), std::vector<bool>{true});
    EXPECT_EQ(m_cache.bytes(), bytes);

    const TextureHandle red = m_source;
    m_target.Free(m_source);
    m_source = Plain(0xff0000ffu);
    ASSERT_EQ(m_source.slot, red.slot);
    ASSERT_NE(m_source, red);
    EXPECT_EQ(Frame({0}), std::vector<bool>{false});  // made anew only once steady again
    EXPECT_EQ(m_cache.bytes(), 0u);
    EXPECT_EQ(Drawn() & 0xffffffu, 0x0000ffu);
    EXPECT_EQ(Frame({0}), std::vector<bool>{true});
    EXPECT_EQ(Drawn() & 0xffffffu, 0x0000ffu);
}

TEST_F(CopyCacheTest, ALargeDrawingAPixelOrTwoOffItsRasterIsCopiedAtTheRastersSize) {
    struct Case {
        int srcW, srcH;
        float dstW, dstH;
        bool bAtRasterSize;
    } cases[] = {
        {1217, 2637, 1216, 2632, true},  // the sky before its own size is rasterised
        {1000, 600, 1010, 594, true},    // 1% each way
        {1000, 600, 1100, 600, false},   // a real stretch (a scale tween)
        {100, 100, 101, 100, false},     // small: its stretch is cheap
    };
    for (const Case& k : cases) {
        DrawCall c;
        c.kind = DrawCall::Kind::Copy;
        c.texture = m_source;
        c.src[2] = k.srcW;
        c.src[3] = k.srcH;
        c.dst[0] = 10;
        c.dst[1] = 20;
        c.dst[2] = k.dstW;
        c.dst[3] = k.dstH;
        std::vector<DrawCall> calls{c};
        m_cache.Apply(calls);
        const DrawCall& out = calls[0];
        EXPECT_EQ(out.texture, m_source) << k.srcW;
        if (k.bAtRasterSize) {
            // Same size as the raster, centred where the stretch was, on whole pixels.
            EXPECT_EQ(out.dst[2], float(k.srcW));
            EXPECT_EQ(out.dst[3], float(k.srcH));
            EXPECT_NEAR(out.dst[0] + out.dst[2] / 2, 10 + k.dstW / 2, 0.5f) << k.srcW;
            EXPECT_NEAR(out.dst[1] + out.dst[3] / 2, 20 + k.dstH / 2, 0.5f) << k.srcW;
        } else {
            EXPECT_EQ(out.dst[2], k.dstW) << k.srcW;
            EXPECT_EQ(out.dst[3], k.dstH) << k.srcW;
        }
    }
}
