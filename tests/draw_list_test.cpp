#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/DrawCall.h"
#include "platform/render/DrawList.h"
#include "platform/render/detail/RenderTarget.h"

namespace {
// Large enough for the background and a large drawing to be kept drawn.
constexpr int kW = 600, kH = 700;

// Two software targets fed the same frames: one drawn over its last frame, one drawn whole.
// Their textures are made in the same order, so the same handles name them on both.
class DrawListTest : public ::testing::Test {
protected:
    struct Target {
        SDL_Surface* pSurface = nullptr;
        SDL_Renderer* pRenderer = nullptr;
        RenderTarget target;
        TextureHandle sprite;
        TextureHandle large;  // 560 x 600, opaque
        DrawList list{target};
    };

    void SetUp() override {
        for (Target* t : {&m_over, &m_whole}) {
            t->pSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(t->pSurface, nullptr);
            t->pRenderer = SDL_CreateSoftwareRenderer(t->pSurface);
            ASSERT_NE(t->pRenderer, nullptr);
            t->target.Open(t->pRenderer, t->pSurface);
            SDL_SetRenderDrawBlendMode(t->pRenderer, SDL_BLENDMODE_BLEND);
            // A sprite of a gradient with a soft edge: blending shows where it was drawn.
            std::vector<uint32_t> px(20 * 30);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 20; ++x)
                    px[size_t(y * 20 + x)] = (uint32_t(x == 0 ? 128 : 255) << 24) |
                                             (uint32_t(x * 12) << 16) | (uint32_t(y * 8) << 8) |
                                             0x40u;
            SDL_Texture* sprite = SDL_CreateTexture(t->pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STATIC, 20, 30);
            ASSERT_NE(sprite, nullptr);
            SDL_UpdateTexture(sprite, nullptr, px.data(), 20 * 4);
            SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
            t->sprite = t->target.Add(sprite);
            std::vector<uint32_t> large(560 * 600);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 560; ++x)
                    large[size_t(y * 560 + x)] = 0xff000000u | (uint32_t(x * 255 / 560) << 16) |
                                                 (uint32_t(y * 255 / 600) << 8);
            SDL_Texture* big = SDL_CreateTexture(t->pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, 560, 600);
            ASSERT_NE(big, nullptr);
            SDL_UpdateTexture(big, nullptr, large.data(), 560 * 4);
            t->large = t->target.Add(big);
        }
        ASSERT_EQ(m_over.sprite, m_whole.sprite);
        ASSERT_EQ(m_over.large, m_whole.large);
    }
    void TearDown() override {
        for (Target* t : {&m_over, &m_whole})
            t->list.Reset();
    }

    // A frame: the background, a sprite at (x, y) turned by the angle, a translucent dim over
    // everything, and a small panel on it (when bPanel).
    static void Gather(std::vector<DrawCall>& calls, TextureHandle sprite, float x, float y,
                       double angle, bool bPanel) {
        DrawCall& bg = calls.emplace_back();
        bg.kind = DrawCall::Kind::Fill;
        bg.dst[2] = kW;
        bg.dst[3] = kH;
        bg.color = {90, 160, 220, 255};
        bg.bBlend = false;
        DrawCall& copy = calls.emplace_back();
        copy.texture = sprite;
        copy.src[2] = 20;
        copy.src[3] = 30;
        copy.dst[0] = x;
        copy.dst[1] = y;
        copy.dst[2] = 20;
        copy.dst[3] = 30;
        copy.angle = angle;
        copy.color = {255, 255, 255, 255};
        DrawCall& dim = calls.emplace_back();
        dim.kind = DrawCall::Kind::Fill;
        dim.dst[2] = kW;
        dim.dst[3] = kH;
        dim.color = {20, 15, 13, 153};
        if (bPanel) {
            DrawCall& panel = calls.emplace_back();
            panel.kind = DrawCall::Kind::Fill;
            panel.dst[0] = 10;
            panel.dst[1] = 150;
            panel.dst[2] = 100;
            panel.dst[3] = 30;
            panel.color = {250, 240, 220, 255};
        }
    }
    void Frame(float x, float y, double angle = 0, bool bPanel = true) {
        const int viewport[4] = {0, 0, kW, kH};
        for (Target* t : {&m_over, &m_whole}) {
            Gather(t->list.Begin(), t->sprite, x, y, angle, bPanel);
            t->list.Submit(viewport, true, t == &m_over, [](TextureHandle) {});
        }
    }
    // A frame with two large drawings behind the sprite, the second over most of the first,
    // moved with it (the second `apart` pixels further): kept drawn on one target, and made
    // straight on the other with the second `shown` further.
    void FrameOverLarge(float dx, float dy, float apart = 0, float shown = 0) {
        const int viewport[4] = {0, 0, kW, kH};
        std::vector<DrawCall>& calls = m_over.list.Begin();
        Gather(calls, m_over.sprite, 200 + dx, 300 + dy, 0, true);
        for (int i = 0; i < 2; ++i) {
            DrawCall large;
            large.texture = m_over.large;
            large.src[2] = 560;
            large.src[3] = 600;
            large.dst[0] = float(20 + 10 * i) + dx + (i == 1 ? apart : 0);
            large.dst[1] = float(50 + 30 * i) + dy;
            large.dst[2] = 560;
            large.dst[3] = 600;
            large.color = {255, 255, 255, 255};
            large.bBlend = false;
            calls.insert(calls.begin() + 1 + i, large);
        }
        m_over.list.Submit(viewport, false, false, [](TextureHandle) {});
        std::vector<DrawCall> bare = calls;
        bare[2].dst[0] += shown - apart;
        DrawList::Make(m_whole.target, bare.data(), bare.size());
    }
    static uint32_t Pixel(const Target& t, int x, int y) {
        return static_cast<const uint32_t*>(t.pSurface->pixels)[y * t.pSurface->pitch / 4 + x];
    }
    // Pixels where the two targets differ (in the channels of the mask).
    int Differing(uint32_t mask = 0xffffffffu) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                n += ((Pixel(m_over, x, y) ^ Pixel(m_whole, x, y)) & mask) != 0;
        return n;
    }

    Target m_over, m_whole;
};
}  // namespace

// A sprite gliding, turning, leaving the dim's edge and a panel going: the frames drawn over
// the last one come out as the frames drawn whole, pixel for pixel.
TEST_F(DrawListTest, FramesDrawnOverTheLastAreTheFramesDrawnWhole) {
    struct Step {
        float x, y;
        double angle;
        bool bPanel;
    };
    int frame = 0;
    for (Step s : {Step{10, 10, 0, true}, Step{11, 10, 0, true}, Step{11, 14.5f, 0, true},
                   Step{11, 14.5f, 30, true}, Step{60, 100, 30, true}, Step{90, 160, 0, true},
                   Step{90, 160, 0, false}, Step{-10, -20, 0, false}, Step{-10, -20, 0, false}}) {
        Frame(s.x, s.y, s.angle, s.bPanel);
        EXPECT_EQ(Differing(), 0) << "frame " << frame;
        ++frame;
    }
}

// Only what changed is drawn again: a mark left on the target away from the sprite stays, and
// a frame with nothing changed draws nothing.
TEST_F(DrawListTest, AFrameOverTheLastDrawsOnlyWhereItChanged) {
    Frame(10, 10);
    auto* px = static_cast<uint32_t*>(m_over.pSurface->pixels);
    const int markX = 100, markY = 120;
    px[markY * m_over.pSurface->pitch / 4 + markX] = 0xff00ff00u;
    Frame(12, 10);
    EXPECT_EQ(Pixel(m_over, markX, markY), 0xff00ff00u);
    EXPECT_EQ(Differing(), 1);
    // The sprite's old place and new place are drawn again.
    px[15 * m_over.pSurface->pitch / 4 + 11] = 0xff00ff00u;
    Frame(12, 10);
    EXPECT_EQ(Pixel(m_over, 11, 15), 0xff00ff00u);
    Frame(30, 10);
    EXPECT_NE(Pixel(m_over, 11, 15), 0xff00ff00u);
    // After a reset (the renderer's textures lost) the next frame is drawn whole.
    m_over.list.Reset();
    Frame(30, 10);
    EXPECT_EQ(Differing(), 0);
}

// A shaking camera moves the whole world together: the kept start is copied as far moved while
// it stays within the kept margin, and the frame is the one its calls make; moved further,
// the start is drawn again. Each call is on whole pixels, so calls moved together may land a
// pixel apart: the kept start shows them as far moved as the first; further apart, it is
// drawn again.
TEST_F(DrawListTest, TheKeptStartFollowsTheWorldMovingTogether) {
    for (int i = 0; i < DrawList::kSteadyFrames + 2; ++i)
        FrameOverLarge(0, 0);
    ASSERT_EQ(m_over.list.keptCalls(), 3u);
    struct Shake {
        float dx, dy, apart, shown;
        size_t kept;
    };
    for (Shake s : {Shake{7, -5, 0, 0, 3}, Shake{-40, 48, 0, 0, 3}, Shake{8, -5, 1, 0, 3},
                    Shake{-3, 2, -1, 0, 3}, Shake{0, 0, 0, 0, 3}, Shake{5, 0, 2, 2, 0},
                    Shake{60, 0, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(s.dx) + ", " + std::to_string(s.dy) + " apart " +
                     std::to_string(s.apart));
        FrameOverLarge(s.dx, s.dy, s.apart, s.shown);
        EXPECT_EQ(m_over.list.keptCalls(), s.kept);
        EXPECT_EQ(Differing(), 0);
    }
}

// Stretched copies go through the pool on the software renderer: tinted, faded, blended or
// not, inside the area or across its edge, they come out as the renderer draws them itself.
TEST_F(DrawListTest, StretchedCopiesThroughThePoolLookAsMadeStraight) {
    std::vector<DrawCall> calls;
    Gather(calls, m_over.sprite, 0, 0, 0, false);
    calls.pop_back();  // no dim
    calls.pop_back();  // the sprite goes below, stretched
    struct Copy {
        float x, y, w, h;
        DrawCall::Rgba color;
        bool bBlend;
    };
    for (Copy c : {Copy{10, 10, 47, 61, {255, 255, 255, 255}, true},
                   Copy{100.6f, 40.3f, 13.7f, 90.2f, {255, 120, 60, 200}, true},
                   Copy{-15, 150, 80, 80, {255, 255, 255, 255}, false},
                   Copy{560, 650, 120, 70, {90, 255, 255, 128}, true}}) {
        DrawCall& d = calls.emplace_back();
        d.texture = m_over.sprite;
        d.src[2] = 20;
        d.src[3] = 30;
        d.dst[0] = c.x;
        d.dst[1] = c.y;
        d.dst[2] = c.w;
        d.dst[3] = c.h;
        d.color = c.color;
        d.bBlend = c.bBlend;
    }
    TextureHandle pool;
    DrawList::Make(m_over.target, calls.data(), calls.size(), &pool);
    EXPECT_TRUE(pool);
    DrawList::Make(m_whole.target, calls.data(), calls.size());
    SDL_RenderFlush(m_over.pRenderer);
    SDL_RenderFlush(m_whole.pRenderer);
    // The target's alpha means nothing on screen (and a blend through the pool sums it apart).
    EXPECT_EQ(Differing(0x00ffffffu), 0);
    m_over.target.Free(pool);
}

// The large drawing the kept start holds goes, and a new one of another picture takes its slot
// (where SDL may well put it at the same address): the next frame shows the new picture, not
// the kept one.
TEST_F(DrawListTest, ANewTextureInAFreedSlotIsNotTakenForTheKeptOne) {
    for (int i = 0; i < DrawList::kSteadyFrames + 2; ++i)
        FrameOverLarge(0, 0);
    ASSERT_EQ(m_over.list.keptCalls(), 3u);
    const TextureHandle old = m_over.large;
    for (Target* t : {&m_over, &m_whole}) {
        t->target.Free(t->large);
        SDL_Texture* blue = SDL_CreateTexture(t->pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, 560, 600);
        const std::vector<uint32_t> px(560 * 600, 0xff0000ffu);
        SDL_UpdateTexture(blue, nullptr, px.data(), 560 * 4);
        t->large = t->target.Add(blue);
    }
    ASSERT_EQ(m_over.large.slot, old.slot);
    FrameOverLarge(0, 0);
    EXPECT_EQ(Differing(), 0);
    EXPECT_GT(Pixel(m_over, 40, 400) & 0xffu, 80u);  // blue under the dim; the old had none
}
