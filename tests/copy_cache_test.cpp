#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/CopyCache.h"
#include "platform/render/DrawCall.h"

namespace {
// A stretch of a small texture kept in a quarter of the budget (a little less), so four
// fill it.
const int kSide = static_cast<int>(std::sqrt(double(CopyCache::kBudgetBytes) / 16)) - 4;

class CopyCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pTarget = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_pTarget, nullptr);
        m_pRenderer = SDL_CreateSoftwareRenderer(m_pTarget);
        ASSERT_NE(m_pRenderer, nullptr);
        m_pSource = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, 10, 10);
        ASSERT_NE(m_pSource, nullptr);
    }
    void TearDown() override {
        m_cache.Clear();
        SDL_DestroyTexture(m_pSource);
        SDL_DestroyRenderer(m_pRenderer);
        SDL_FreeSurface(m_pTarget);
    }
    DrawCall Stretch(int iExtra) const {
        DrawCall c;
        c.kind = DrawCall::Kind::Copy;
        c.pTexture = m_pSource;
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
        m_cache.Apply(m_pRenderer, calls);
        std::vector<bool> kept;
        for (const DrawCall& c : calls)
            kept.push_back(c.pTexture != m_pSource);
        return kept;
    }

    SDL_Surface* m_pTarget = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pSource = nullptr;
    CopyCache m_cache;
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

TEST_F(CopyCacheTest, ATextureLetGoTakesItsKeptCopiesWithIt) {
    Frame({0});
    ASSERT_EQ(Frame({0}), std::vector<bool>{true});
    ASSERT_EQ(m_cache.size(), 1u);
    // Another texture's going leaves the copy; this one's going drops it, so a new texture
    // that comes back at the same address is never drawn as the old one's copy.
    SDL_Texture* other =
        SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    m_cache.Forget({other});
    SDL_DestroyTexture(other);
    EXPECT_EQ(m_cache.size(), 1u);
    m_cache.Forget({m_pSource});
    EXPECT_EQ(m_cache.size(), 0u);
    EXPECT_EQ(m_cache.bytes(), 0u);
    EXPECT_EQ(Frame({0}), std::vector<bool>{false});  // made anew only once steady again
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
        c.pTexture = m_pSource;
        c.src[2] = k.srcW;
        c.src[3] = k.srcH;
        c.dst[0] = 10;
        c.dst[1] = 20;
        c.dst[2] = k.dstW;
        c.dst[3] = k.dstH;
        std::vector<DrawCall> calls{c};
        m_cache.Apply(m_pRenderer, calls);
        const DrawCall& out = calls[0];
        EXPECT_EQ(out.pTexture, m_pSource) << k.srcW;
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
