#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/motion/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/DrawList.h"
#include "platform/render/GraphicsProbe.h"
#include "platform/render/LineBreaker.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/detail/RenderTarget.h"
#include "platform/render/detail/SvgBands.h"
#include "platform/services/Resources.h"
#include "platform/window/Window.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/FrameTest.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestSprites.h"

namespace {
using Rgb = FrameCapture::Rgb;
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

std::filesystem::path ShotFile(const std::string& sName) {
    return FrameTest::ShotFile("render_test", sName);
}

Camera* MakeCamera(Vec3 pos = {0, 0, -10}) {
    Node* go = Node::Create("Main Camera");
    go->tag = Camera::kMainTag;
    go->transform.SetPosition(pos);
    Camera* cam = go->AddComponent<Camera>();
    cam->backgroundColor = Color::black();
    return cam;
}

class RenderTest : public FrameTest {
protected:
    RenderTest() : FrameTest("render_test") {}
};

TEST_F(RenderTest, ScreenToWorldPointAcrossScreenSizes) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{640, 1136}, Case{1080, 1920}, Case{720, 1280}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::width = c.w;
        Screen::height = c.h;
        Camera* cam = Camera::main() ? Camera::main() : MakeCamera();
        const float halfW = 5.68f * c.w / c.h;
        EXPECT_EQ(cam->pixelWidth(), c.w);
        EXPECT_EQ(cam->pixelHeight(), c.h);
        Vec3 lo = cam->ScreenToWorld({0, 0, 10});
        EXPECT_NEAR(lo.x, -halfW, 1e-4f);
        EXPECT_NEAR(lo.y, -5.68f, 1e-4f);
        EXPECT_NEAR(lo.z, 0.f, 1e-5f);
        Vec3 mid = cam->ScreenToWorld({c.w / 2.f, c.h / 2.f, 0});
        EXPECT_NEAR(mid.x, 0.f, 1e-5f);
        EXPECT_NEAR(mid.y, 0.f, 1e-5f);
        Vec3 hi = cam->ScreenToWorld({float(c.w), float(c.h), 0});
        EXPECT_NEAR(hi.x, halfW, 1e-4f);
        EXPECT_NEAR(hi.y, 5.68f, 1e-4f);
        Vec3 back = cam->WorldToScreen({1.f, 2.f, 0});
        Vec3 again = cam->ScreenToWorld(back);
        EXPECT_NEAR(again.x, 1.f, 1e-4f);
        EXPECT_NEAR(again.y, 2.f, 1e-4f);
    }
    // The camera's position and size move and zoom the view.
    Camera* cam = Camera::main();
    cam->transform().SetPosition({0.5f, 1.f, -10});
    cam->size = 2.84f;
    Vec3 p = cam->ScreenToWorld({Screen::width / 2.f, float(Screen::height), 0});
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.f + 2.84f, 1e-4f);
}

TEST_F(RenderTest, MainCameraPrefersTheTag) {
    EXPECT_EQ(Camera::main(), nullptr);
    Node* other = Node::Create("Other");
    Camera* plain = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera();
    EXPECT_EQ(Camera::main(), tagged);
    tagged->node().SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenCreation) {
    auto* a = FrameTest::PlaceSprite("t_red", {}, SortingLayer::Default, 0);
    auto* b = FrameTest::PlaceSprite("t_red", {}, SortingLayer::Background, 5);
    auto* c = FrameTest::PlaceSprite("t_red", {}, SortingLayer::Default, -1);
    auto* d = FrameTest::PlaceSprite("t_red", {}, SortingLayer::Foreground, 0);
    auto* e = FrameTest::PlaceSprite("t_red", {}, SortingLayer::Default, 0);
    FrameTest::PlaceSprite("t_red", {})->SetEnabled(false);
    FrameTest::PlaceSprite("t_red", {})->node().SetActive(false);
    auto* rs = t.engine().GetSystem<RenderSystem>();
    EXPECT_EQ(rs->SortedRenderers(), (std::vector<Renderer*>{b, c, a, e, d}));
    a->sortingOrder = 1;
    EXPECT_EQ(rs->SortedRenderers(), (std::vector<Renderer*>{b, c, e, a, d}));
    Destroy(&c->node());
    t.Frames(1);
    EXPECT_EQ(rs->SortedRenderers(), (std::vector<Renderer*>{b, e, a, d}));
}

TEST_F(RenderTest, RedSpriteLandsOnTheExpectedPixels) {
    struct Case {
        int w, h;
    };
    MakeCamera();
    FrameTest::PlaceSprite("t_red", {1.f, 2.f, 0});
    for (Case c : {Case{640, 1136}, Case{720, 1280}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::width = c.w;
        Screen::height = c.h;
        FrameCapture shot = Shot("red" + std::to_string(c.w));
        ASSERT_FALSE(shot.empty());
        ASSERT_EQ(shot.width(), c.w);
        ASSERT_EQ(shot.height(), c.h);
        // 0.5 units square centred on (1, 2): at the reference, x 395..445 and y 743..793.
        const float ppu = c.h / 11.36f;
        const float cx = c.w / 2.f + 1.f * ppu, cy = c.h / 2.f + 2.f * ppu, half = 0.25f * ppu;
        auto at = [&](float x, float y) { return shot.At(int(std::floor(x)), int(std::floor(y))); };
        EXPECT_TRUE(at(cx, cy).Near(kRed));
        EXPECT_TRUE(at(cx - half + 2, cy - half + 2).Near(kRed));
        EXPECT_TRUE(at(cx + half - 2, cy + half - 2).Near(kRed));
        EXPECT_TRUE(at(cx - half - 3, cy).Near(kBlack));
        EXPECT_TRUE(at(cx + half + 3, cy).Near(kBlack));
        EXPECT_TRUE(at(cx, cy - half - 3).Near(kBlack));
        EXPECT_TRUE(at(cx, cy + half + 3).Near(kBlack));
        Rect drawn = shot.BoundsOfDifferent(kBlack);
        EXPECT_NEAR(drawn.width, 2 * half, 1.5f);
        EXPECT_NEAR(drawn.height, 2 * half, 1.5f);
        EXPECT_NEAR(drawn.center().x, cx, 1.f);
        EXPECT_NEAR(drawn.center().y, cy, 1.f);
    }
}

TEST_F(RenderTest, LaterLayersAndOrdersDrawOnTop) {
    MakeCamera();
    auto* red = FrameTest::PlaceSprite("t_red", {0, 0, 0}, SortingLayer::Default, 0);
    auto* blue = FrameTest::PlaceSprite("t_blue", {0, 0, 0}, SortingLayer::Default, 1);
    EXPECT_TRUE(Shot("order1").At(320, 568).Near(kBlue));
    red->sortingLayerID = SortingLayer::Foreground;
    EXPECT_TRUE(Shot("order2").At(320, 568).Near(kRed));
    blue->sortingLayerID = SortingLayer::Effects;
    EXPECT_TRUE(Shot("order3").At(320, 568).Near(kBlue));
}

TEST_F(RenderTest, FlipXAndMirroringTurnsSwapTheSides) {
    struct Case {
        bool bFlip;
        Vec3 euler;
        Rgb left;
    };
    MakeCamera();
    auto* sr = FrameTest::PlaceSprite("t_split", {0, 0, 0});
    sr->transform().SetLocalScale({4, 4, 1});  // 160 x 80 pixels around the centre
    for (Case c : {Case{false, {}, kRed}, Case{true, {}, kBlue}, Case{false, {0, 180, 0}, kBlue},
                   Case{true, {0, 180, 0}, kRed}, Case{false, {0, 0, 180}, kBlue}}) {
        SCOPED_TRACE(std::to_string(c.bFlip) + " " + std::to_string(c.euler.y));
        sr->flipX = c.bFlip;
        sr->transform().SetLocalEulerAngles(c.euler);
        FrameCapture shot = Shot("flip");
        EXPECT_TRUE(shot.At(320 - 40, 568).Near(c.left));
        EXPECT_FALSE(shot.At(320 + 40, 568).Near(c.left));
    }
}

TEST_F(RenderTest, TurnedSpritesAndLargeTexturesMapExactly) {
    MakeCamera();
    auto* split = FrameTest::PlaceSprite("t_split", {0, 0, 0});
    split->transform().SetLocalScale({4, 4, 1});
    split->transform().SetLocalEulerAngles({0, 0, 90});  // the red left half turns downwards
    FrameCapture shot = Shot("turned");
    EXPECT_TRUE(shot.At(320, 568 - 40).Near(kRed));
    EXPECT_TRUE(shot.At(320, 568 + 40).Near(kBlue));
    EXPECT_TRUE(shot.At(320 + 60, 568).Near(kBlack));  // 80 wide now, not 160

    // A screen-filling texture keeps every part in place: the patch near its top right
    // corner (the view shows x 40..680 and y 212..1348 of it).
    split->node().SetActive(false);
    FrameTest::PlaceSprite("t_big", {0, 0, 0});
    shot = Shot("big");
    EXPECT_TRUE(shot.At(600, 1136 - 208).Near(kBlue));
    EXPECT_TRUE(shot.At(300, 1136 - 208).Near(kRed));
    EXPECT_TRUE(shot.At(600, 1136 - 260).Near(kRed));
}

TEST_F(RenderTest, ColourAndMaterialColourBothMultiply) {
    MakeCamera();
    auto* sr = FrameTest::PlaceSprite("t_red", {0, 0, 0});
    sr->SetColor({1, 1, 1, 0.5f});
    sr->SetMaterialColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(Shot("alpha").At(320, 568).Near({64, 0, 0}, 4));
    sr->SetColor({1, 1, 1, 0});
    EXPECT_TRUE(Shot("alpha0").At(320, 568).Near(kBlack));
}

TEST_F(RenderTest, BoundsFollowTheSpriteSizeAndWorldMatrix) {
    auto* sr = FrameTest::PlaceSprite("t_tall", {1, 2, 0});
    Bounds b = sr->bounds();
    EXPECT_NEAR(b.size.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.size.y, 0.8f, 1e-5f);
    EXPECT_NEAR(b.center.x, 1.f, 1e-5f);
    sr->transform().SetLocalScale({2, 2, 1});
    sr->transform().SetLocalEulerAngles({0, 0, 90});
    b = sr->bounds();
    EXPECT_NEAR(b.size.x, 1.6f, 1e-4f);
    EXPECT_NEAR(b.size.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.f, 1e-4f);
    sr->SetSprite(nullptr);
    EXPECT_NEAR(sr->bounds().size.x, 0.f, 1e-6f);
    EXPECT_NEAR(sr->bounds().center.x, 1.f, 1e-5f);
}

// Latin letters 10 pixels wide, everything else 20.
int FixedWidths(const std::string& s) {
    int w = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            w += c < 0x80 ? 10 : 20;
    return w;
}

TEST(LineBreakerTest, LinesBreakAtSpacesOrBetweenChineseButNeverBeforeAComma) {
    // Lines of 100 pixels.
    const struct {
        const char* sText;
        const char* sLines;
    } cases[] = {
        {"the quick brown fox", "the quick\nbrown fox"},
        {"本游戏会在本设备上", "本游戏会在\n本设备上"},
        {"一二三四五，六七", "一二三四\n五，六七"},   // the comma keeps its character
        {"一二三四（五）", "一二三四\n（五）"},       // an opening bracket moves down
        {"abcdefghijklmno", "abcdefghij\nklmno"},     // no place to break: cut
        {"ab\ncd efghij klm", "ab\ncd efghij\nklm"},  // breaks in the text stay
        {"", ""},
        {"\xff\xfe bad", "\xff\xfe bad"},  // broken UTF-8 passes through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sText);
        EXPECT_EQ(LineBreaker::Break(c.sText, 100, FixedWidths), c.sLines);
    }
}

TEST(LineBreakerTest, BalancedLinesKeepTheirCountButLeaveNoLoneLastWord) {
    const struct {
        const char* sText;
        const char* sLines;
        bool bCut = false;
    } cases[] = {
        {"the quick brown fox jumps", "the quick\nbrown\nfox jumps"},  // not "...\njumps"
        {"一二三四五六", "一二三\n四五六"},                            // not "...\n六"
        {"一二三四五六。", "一二三\n四五六。"},          // the stop stays with its character
        {"the quick", "the quick"},                      // one line stays as it is
        {"abcdefghijklmno", "abcdefghij\nklmno", true},  // a cut word is cut as late as before
        {"ab cd ef gh\nij", "ab cd\nef gh\nij"},         // each paragraph alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sText);
        bool bCut = false;
        EXPECT_EQ(LineBreaker::Break(c.sText, 100, FixedWidths, true, &bCut), c.sLines);
        EXPECT_EQ(bCut, c.bCut);
    }
}

TEST(RendererChoiceTest, MesaDriversThatDrawOnTheProcessorAreKnown) {
    struct Case {
        const char* driver;
        bool bOnProcessor;
    };
    for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                   Case{"Software Rasterizer (swrast)", true}, Case{"Mesa Intel(R) UHD 620", false},
                   Case{"", false}})
        EXPECT_EQ(GraphicsProbe::DrawsOnTheProcessor(c.driver), c.bOnProcessor) << c.driver;
}

// The probe's answer is read from a child: only a child that says which driver in a whole
// line counts, without waiting for it to end; one that says nothing, half a line, or hangs
// means no accelerated renderer, at once or after the timeout, never later.
TEST(RendererChoiceTest, TheProbeTrustsOnlyAChildThatAnswers) {
    if (!GraphicsProbe::kAvailable)
        GTEST_SKIP() << "the probe runs in the program itself here";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("probe_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* script;
        bool bAnswers;
        const char* driver;
    };
    for (Case c :
         {Case{"answers", "echo 'renderer:llvmpipe (LLVM 15)'", true, "llvmpipe (LLVM 15)"},
          Case{"not OpenGL", "echo renderer:", true, ""},
          Case{"answers, then hangs", "echo renderer:x; exec sleep 30", true, "x"},
          Case{"half a line", "printf renderer:x; exit 1", false, ""},
          Case{"silent", "exit 1", false, ""}, Case{"hangs", "exec sleep 30", false, ""}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path program = dir / "probe.sh";
        std::ofstream(program) << "#!/bin/sh\n" << c.script << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        GraphicsProbe probe;
        ASSERT_TRUE(probe.Start(program.string()));
        const auto start = std::chrono::steady_clock::now();
        std::string driver = "stale";
        EXPECT_EQ(probe.Finish(driver, 0.5), c.bAnswers);
        EXPECT_EQ(driver, c.driver);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    GraphicsProbe missing;
    EXPECT_FALSE(missing.Start((dir / "no such program").string()));
    std::filesystem::remove_all(dir);
}

TEST(SvgBandsTest, BandsPutTogetherAreTheWholeRaster) {
    // Curves, a gradient and a stroke crossing every band boundary; the attributes in either
    // order; a view box not at the origin.
    const std::string body =
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"#3060c0\"/><stop offset=\"1\" "
        "stop-color=\"#f0a020\"/></linearGradient></defs>"
        "<rect x=\"10\" y=\"20\" width=\"300\" height=\"500\" fill=\"url(#g)\"/>"
        "<circle cx=\"160\" cy=\"270\" r=\"120\" fill=\"#20a040\" stroke=\"#000\" "
        "stroke-width=\"7\" opacity=\"0.7\"/></svg>";
    const std::string sources[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"540\" "
        "viewBox=\"0 0 320 540\">" +
            body,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"5,10,320,540\" width=\"320\" "
        "height=\"540\">" +
            body,
    };
    for (const std::string& src : sources) {
        SvgBands bands;
        ASSERT_TRUE(bands.Open(src, 611, 1031)) << src;
        SDL_RWops* rw = SDL_RWFromConstMem(src.data(), int(src.size()));
        SDL_Surface* whole = IMG_LoadSizedSVG_RW(rw, 611, 1031);
        SDL_RWclose(rw);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(bands.width(), whole->w);
        EXPECT_EQ(bands.height(), whole->h);
        int worst = 0, differing = 0;
        for (int y0 = 0; y0 < whole->h; y0 += 97) {
            const int rows = std::min(97, whole->h - y0);
            SDL_Surface* band = bands.Band(y0, rows);
            ASSERT_NE(band, nullptr) << y0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < whole->w * 4; ++x) {
                    const int a = static_cast<uint8_t*>(band->pixels)[y * band->pitch + x];
                    const int b = static_cast<uint8_t*>(whole->pixels)[(y0 + y) * whole->pitch + x];
                    worst = std::max(worst, std::abs(a - b));
                    differing += std::abs(a - b) > 1;
                }
            SDL_FreeSurface(band);
        }
        // Curves flatten a little differently moved: edges may differ by a few levels.
        EXPECT_LE(worst, 8) << src;
        EXPECT_LT(differing, whole->w * whole->h / 1000) << src;
        SDL_FreeSurface(whole);
    }
    // Without plain numbers for the size and the view box it is rasterised whole instead.
    SvgBands bands;
    EXPECT_FALSE(bands.Open("<svg width=\"320\" height=\"540\"><rect/></svg>", 100, 100));
    EXPECT_FALSE(bands.Open("<svg width=\"10cm\" height=\"5cm\" viewBox=\"0 0 1 1\">", 9, 9));
    EXPECT_FALSE(bands.Open("not a drawing", 100, 100));
}

// Texts not drawn lately go once the cache holds large ones, however few: a page of text
// shown once is not held on; a few small ones stay.
TEST(TextCacheTest, UnusedTextsGoOnceTheyHoldManyPixels) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    RenderTarget target;
    target.Open(renderer, surface);
    {
        TextCache texts(&target);
        TextStyle style;
        style.iPixelSize = 48;
        auto idle = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                texts.BeginFrame();
        };
        texts.BeginFrame();
        texts.Get("first", style, 0);
        texts.Get("second", style, 0);
        idle(200);
        texts.Get("third", style, 0);
        EXPECT_EQ(texts.size(), 3u) << "few small texts stay";
        std::string page;
        for (int i = 0; i < 120; ++i)
            page += "words of a long page ";
        const TextCache::Entry& shown = texts.Get(page, style, 1000);
        ASSERT_GT(size_t(shown.iWidth) * size_t(shown.iHeight), size_t(512 * 1024));
        idle(200);
        texts.Get("fourth", style, 0);
        EXPECT_EQ(texts.size(), 1u) << "the page and the texts unused as long went";
        EXPECT_EQ(target.count(), 1u);
    }
    target.Close();
}

// A frame-sized drawing is rasterised a few bands at once: each band lands in its own rows,
// in every batch.
TEST(TextureCacheTest, LargeDrawingsRasteriseBandByBandInPlace) {
    // Ten stripes of ten colours, 600 x 3600 pixels: nine bands of about a megabyte.
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"600\" "
        "viewBox=\"0 0 100 600\">";
    for (int i = 0; i < 10; ++i)
        svg += "<rect x=\"0\" y=\"" + std::to_string(i * 60) +
               "\" width=\"100\" height=\"60\" fill=\"rgb(" + std::to_string(i * 25) + ",0," +
               std::to_string(250 - i * 25) + ")\"/>";
    svg += "</svg>";
    const Sprite stripes("t_stripes", "t_stripes.svg", Sprite::Format::Svg, {100, 600}, svg);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 600, 3600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    RenderTarget drawn;
    drawn.Open(renderer, target);
    {
        TextureCache cache(drawn);
        cache.BeginFrame();
        const TextureHandle tex = cache.Get(&stripes, {600, 3600});
        ASSERT_TRUE(tex);
        int w = 0, h = 0;
        cache.SizeOf(tex, w, h);
        ASSERT_EQ(w, 600);
        ASSERT_EQ(h, 3600);
        EXPECT_TRUE(cache.IsOpaque(tex));
        SDL_RenderCopy(renderer, drawn.Get(tex), nullptr, nullptr);
        for (int i = 0; i < 10; ++i) {
            const int y = i * 360 + 180;
            const uint32_t px =
                static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + 300];
            EXPECT_NEAR(int((px >> 16) & 0xff), i * 25, 2) << "stripe " << i;
            EXPECT_NEAR(int(px & 0xff), 250 - i * 25, 2) << "stripe " << i;
        }
    }
}

TEST(TextureStepTest, RasterSizesRoundUpToSteps) {
    struct Case {
        float scale;
        int step;
    };
    for (Case c : {Case{1.f, 0}, Case{1.25f, 1}, Case{1.26f, 2}, Case{0.8f, -1}, Case{2.f, 4},
                   Case{0.5f, -3}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(TextureCache::StepFor(c.scale), c.step);
        EXPECT_GE(TextureCache::ScaleOfStep(c.step) * 1.001f, c.scale);
    }
}

// A plain square of one colour (a scene's cover) is a filled rectangle at any size, tint
// and fade: no raster of it is ever made. A drawing of two colours still is one.
TEST_F(RenderTest, PlainSquaresDrawAsFilledRectanglesWithoutRasters) {
    MakeCamera();
    auto* red = FrameTest::PlaceSprite("t_red", {0, 0, 0});
    red->transform().SetLocalScale({12, 12, 1});  // 600 pixels square
    auto* blue = FrameTest::PlaceSprite("t_blue", {0, 0, 0}, SortingLayer::Default, 1);
    blue->SetColor({1, 1, 1, 0.5f});
    FrameCapture shot = Shot("flat");
    auto* rs = t.engine().GetSystem<RenderSystem>();
    EXPECT_EQ(rs->textures()->size(), 0u);
    EXPECT_TRUE(shot.At(320 - 250, 568).Near(kRed));
    EXPECT_TRUE(shot.At(320, 568).Near({128, 0, 128}, 12));
    EXPECT_TRUE(shot.At(10, 568).Near(kBlack));
    FrameTest::PlaceSprite("t_split", {0, 3, 0});
    Shot("flat2");
    EXPECT_EQ(rs->textures()->size(), 1u);
}

TEST_F(RenderTest, SpritesRasteriseCrispAtTheDrawnSizeAndReuseSteps) {
    MakeCamera();
    auto* sr = FrameTest::PlaceSprite("t_edge", {0, 0, 0});
    sr->transform().SetLocalScale({4, 4, 1});  // 200 pixels from a 50-pixel drawing
    FrameCapture shot = Shot("crisp");
    // The edge at x 25.5 covers half a pixel at the native size; stretching that raster
    // would make a band of 4 half-red pixels, rasterising at the drawn size leaves one or two.
    int partial = 0;
    for (int x = 220; x < 420; ++x)
        partial += shot.At(x, 568).r > 30 && shot.At(x, 568).r < 225;
    EXPECT_LE(partial, 2);
    EXPECT_TRUE(shot.At(221, 568).Near(kRed));
    EXPECT_TRUE(shot.At(330, 568).Near(kBlack));

    // A scale tween over a second rasterises a handful of steps, not once per frame.
    sr->transform().SetLocalScale({1, 1, 1});
    t.engine().GetSystem<RenderSystem>()->EnableOffscreen();
    t.Frames(1);
    size_t before = t.engine().GetSystem<RenderSystem>()->textures()->size();
    Tween::Scale(sr->transform(), 2.f, 1.f);
    t.Seconds(1.2f);
    size_t after = t.engine().GetSystem<RenderSystem>()->textures()->size();
    EXPECT_LE(after - before, 5u);
    EXPECT_EQ(sr->transform().localScale().x, 2.f);
}

TEST_F(RenderTest, SpritesDrawnAtOneSizeGetATextureOfExactlyThatSize) {
    t.engine().GetSystem<RenderSystem>()->EnableOffscreen();
    TextureCache& cache = *t.engine().GetSystem<RenderSystem>()->textures();
    auto sizeOf = [&](TextureHandle tex) {
        int w = 0, h = 0;
        cache.SizeOf(tex, w, h);
        return Vec2(float(w), float(h));
    };
    // 123 pixels from a 50-pixel drawing lies between two raster steps.
    const Sprite* steady = Resources::LoadSprite("t_edge");
    for (int frame = 0; frame <= TextureCache::kSteadyFrames; ++frame) {
        cache.BeginFrame();
        const Vec2 got = sizeOf(cache.Get(steady, {123, 123}));
        if (frame < TextureCache::kSteadyFrames)
            EXPECT_NE(got, Vec2(123, 123)) << frame;
        else
            EXPECT_EQ(got, Vec2(123, 123));
    }
    // Drawn at two steady sizes every frame (two hills of one drawing), it gets both; drawn at
    // a new size every frame (a scale tween), it keeps to the steps.
    const Sprite* twice = Resources::LoadSprite("t_red");
    const Sprite* growing = Resources::LoadSprite("t_blue");
    for (int frame = 0; frame <= 2 * TextureCache::kSteadyFrames; ++frame) {
        cache.BeginFrame();
        const bool bSteady = frame >= TextureCache::kSteadyFrames;
        EXPECT_EQ(sizeOf(cache.Get(twice, {61, 61})) == Vec2(61, 61), bSteady) << frame;
        EXPECT_EQ(sizeOf(cache.Get(twice, {83, 83})) == Vec2(83, 83), bSteady) << frame;
        const float size = 40.5f + float(frame);
        EXPECT_NE(sizeOf(cache.Get(growing, {size, size})), Vec2(size, size)) << frame;
    }
    // Sizes no longer drawn let their textures go.
    const size_t held = cache.size();
    for (int frame = 0; frame <= 2 * TextureCache::kSteadyFrames; ++frame) {
        cache.BeginFrame();
        cache.Get(twice, {61, 61});
    }
    EXPECT_EQ(cache.size(), held - 1);

    // A large drawing is rasterised at its size when first seen (give or take the pixel its
    // rasteriser rounds up); at a new size, the one held is drawn until that size has held a
    // few frames, and then it goes for the new one.
    const Sprite* big = Resources::LoadSprite("t_big");
    auto about = [&](TextureHandle tex, Vec2 want) {
        const Vec2 got = sizeOf(tex);
        return std::fabs(got.x - want.x) <= 1 && std::fabs(got.y - want.y) <= 1;
    };
    const size_t before = cache.size();
    cache.BeginFrame();
    EXPECT_TRUE(about(cache.Get(big, {432, 936}), {432, 936}));
    for (int frame = 1; frame <= TextureCache::kLargeSteadyFrames; ++frame) {
        cache.BeginFrame();
        const bool bNew = frame == TextureCache::kLargeSteadyFrames;
        EXPECT_TRUE(about(cache.Get(big, {396, 858}), bNew ? Vec2(396, 858) : Vec2(432, 936)))
            << frame;
    }
    EXPECT_EQ(cache.size(), before + 1);
}

TEST_F(RenderTest, ResourcesLoadByPathAndCacheForTheRun) {
    const ExpectedErrors expected({"Sprite t_broken: cannot read"});
    const Sprite* tall = Resources::LoadSprite("t_tall");
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->path(), "t_tall");
    EXPECT_EQ(tall->nativeSize(), Vec2(50, 80));
    EXPECT_EQ(tall->pivot, Vec2(0.5f, 0.5f));
    EXPECT_EQ(Resources::LoadSprite("t_tall"), tall);
    const Sprite* png = Resources::LoadSprite("t_png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->nativeSize(), Vec2(10, 10));

    Log::Clear();
    EXPECT_EQ(Resources::LoadSprite("t_missing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("t_missing"), nullptr);
    EXPECT_EQ(Log::Count("Sprite not found: t_missing"), 1);
    EXPECT_EQ(Resources::LoadSprite("t_broken"), nullptr);
    EXPECT_TRUE(Log::Contains("Sprite t_broken: cannot read"));
    EXPECT_EQ(Resources::LoadSprite(""), nullptr);

    EXPECT_EQ(Resources::LoadText("data/t_both"), "<xml/>");
    EXPECT_EQ(Resources::LoadText("data/t_txtonly"), "only text");
    EXPECT_EQ(Resources::LoadText("data/t_none"), std::nullopt);
    EXPECT_TRUE(Log::Contains("Text resource not found: data/t_none"));

    // A missing sprite draws nothing, without failing.
    MakeCamera();
    FrameTest::PlaceSprite("t_missing", {0, 0, 0});
    EXPECT_TRUE(Shot("missing").At(320, 568).Near(kBlack));
}

// Every sprite the game ships loads, and its native size is the size the rasteriser draws.
TEST_F(RenderTest, EveryShippedSpriteLoadsAtItsNativeSize) {
    Resources::SetRoots("");
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(
             std::filesystem::path(CROWNKEEP_ASSET_DIR) / "sprites")) {
        if (f.path().extension() != ".svg")
            continue;
        ++n;
        std::string name = f.path().stem().string();
        SCOPED_TRACE(name);
        const Sprite* s = Resources::LoadSprite(name);
        ASSERT_NE(s, nullptr);
        SDL_Surface* raster = IMG_Load(f.path().string().c_str());
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(s->nativeSize(), Vec2(float(raster->w), float(raster->h)));
        SDL_FreeSurface(raster);
    }
    EXPECT_GT(n, 0);
}

// "A heavy ball" reads as iron, like the ball it outweighs: its sprite and its three icons are
// cold grey-blue metal, not wood.
TEST_F(RenderTest, TheBigBallIsDrawnAsIron) {
    for (const char* name : {"bigball", "icon_bigball", "icon_bigball_m", "icon_bigball_s"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file =
            std::filesystem::path(CROWNKEEP_ASSET_DIR) / "sprites" / (std::string(name) + ".svg");
        SDL_Surface* raster = IMG_Load(file.string().c_str());
        ASSERT_NE(raster, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raster);
        ASSERT_NE(rgba, nullptr);
        long red = 0, blue = 0, opaque = 0;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                if (row[4 * x + 3] > 200) {
                    red += row[4 * x];
                    blue += row[4 * x + 2];
                    ++opaque;
                }
        }
        SDL_FreeSurface(rgba);
        ASSERT_GT(opaque, 0);
        EXPECT_GT(blue, red * 11 / 10) << "mean red " << red / opaque << ", blue " << blue / opaque;
    }
}

TEST_F(RenderTest, FindFileSearchesTheOverrideRootFirst) {
    std::string inOverride = Resources::FindFile("data/t_both", {".txt", ".xml"});
    EXPECT_EQ(inOverride, (TestSprites::Root() / "data" / "t_both.txt").string());
    Resources::SetRoots("");
    EXPECT_EQ(Resources::FindFile("data/t_both", {".txt", ".xml"}), "");
    std::string shipped = Resources::FindFile("sprites/ball", {".png", ".svg"});
    EXPECT_EQ(shipped, Resources::AssetFolder() + "/sprites/ball.svg");
}

TEST_F(RenderTest, OverlaysDrawOverEverythingUntilRemoved) {
    MakeCamera();
    FrameTest::PlaceSprite("t_red", {0, 0, 0}, SortingLayer::Effects, 100);
    auto* rs = t.engine().GetSystem<RenderSystem>();
    int id = rs->AddOverlay([](DrawContext& ctx) {
        ctx.DrawQuadScreen(Quad::FromRect(300, 548, 40, 40), Color{0, 0, 1, 1});
    });
    EXPECT_TRUE(Shot("overlay").At(320, 568).Near(kBlue));
    rs->RemoveOverlay(id);
    EXPECT_TRUE(Shot("overlay2").At(320, 568).Near(kRed));
}

// Scales a rounding away from 1 (a finished pulse tween) draw the glyphs exactly as at 1,
// on whole pixels, not stretched by a fraction and blurred; a real stretch still grows them.
TEST_F(RenderTest, TextAFloatRoundingAwayFromItsSizeDrawsPixelForPixel) {
    MakeCamera();
    auto* rs = t.engine().GetSystem<RenderSystem>();
    float scale = 1;
    rs->AddOverlay([&scale](DrawContext& ctx) {
        TextStyle style;
        style.color = Color::white();
        style.alignment = TextAlign::MiddleCenter;
        ctx.DrawText("Crossbow 12", Rect{100.3f, 500.6f, 301.f, 80.f}, style, scale);
    });
    const FrameCapture sharp = Shot("text1");
    const Rect inked = sharp.BoundsOfDifferent(kBlack);
    ASSERT_GT(inked.width, 20);
    for (float s : {1.00000012f, 0.99999988f, 1.0001f}) {
        SCOPED_TRACE(s);
        scale = s;
        const FrameCapture shot = Shot("text2");
        int differing = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                differing += !shot.At(x, y).Near(sharp.At(x, y), 0);
        EXPECT_EQ(differing, 0);
    }
    scale = 1.5f;
    EXPECT_GT(Shot("text3").BoundsOfDifferent(kBlack).width, inked.width * 1.4f);
}

// What stays the same frame after frame is kept drawn and copied; the frames look as if
// everything were drawn, and a change to a kept part shows at once.
// A caption is fitted to its box by measuring it: the measure is the size of the block the
// font rasterises, wrapped, outlined, in either script.
TEST_F(RenderTest, TextMeasuresAsTheBlockItRasterises) {
    TextCache texts(nullptr);  // the blocks rasterised, no texture made
    TextStyle outlined;
    outlined.outline = Color::black();
    outlined.iOutlinePixels = 3;
    const struct {
        const char* sText;
        int iSize, iWrap;
        TextStyle style;
    } cases[] = {
        {"Crossbow 12", 28, 0, {}},
        {"Sweeps climbers off the tower in one go", 24, 150, {}},
        {"Sweeps climbers\noff the tower", 40, 0, outlined},
        {"试试手气赢武器，再来一次。", 30, 90, outlined},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.sText);
        c.style.iPixelSize = c.iSize;
        const TextCache::Entry& drawn = texts.Get(c.sText, c.style, c.iWrap);
        ASSERT_GT(drawn.iWidth, 0);
        const TextCache::Size measured = texts.Measure(c.sText, c.style, c.iWrap);
        EXPECT_EQ(measured.iWidth, drawn.iWidth);
        EXPECT_EQ(measured.iHeight, drawn.iHeight);
    }
}

TEST_F(RenderTest, TheStillStartOfAFrameIsKeptAndRedrawnWhenItChanges) {
    MakeCamera();
    // Two large still drawings first (a screen-filling texture, a 600 x 600 square), then a
    // small still one and one that moves.
    auto* back = FrameTest::PlaceSprite("t_big", {0, 0, 0}, SortingLayer::Background, 0);
    auto* square = FrameTest::PlaceSprite("t_blue", {0, -3, 0}, SortingLayer::Background, 1);
    square->transform().SetLocalScale({12, 12, 1});
    FrameTest::PlaceSprite("t_split", {2, 4, 0}, SortingLayer::Background, 2);
    auto* moving = FrameTest::PlaceSprite("t_split", {0, 2, 0}, SortingLayer::Default, 0);
    auto* rs = t.engine().GetSystem<RenderSystem>();
    auto same = [](const FrameCapture& a, const FrameCapture& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += !a.At(x, y).Near(b.At(x, y), 0);
        return differing;
    };
    const FrameCapture drawn = Shot("kept1");
    for (int i = 0; i < DrawList::kSteadyFrames + 2; ++i) {
        // The sprite on top moves every frame and back: the rest stays.
        moving->transform().SetPosition({i % 2 ? 0.1f : 0.f, 2, 0});
        t.Frames(1);
    }
    moving->transform().SetPosition({0, 2, 0});
    const FrameCapture kept = Shot("kept2");
    EXPECT_EQ(rs->drawList().keptCalls(), 3u);  // the background and the two large drawings
    EXPECT_EQ(same(drawn, kept), 0);
    // Drawn only into the kept start, the large texture's raster went.
    EXPECT_EQ(rs->textures()->sleeping(), 1u);

    // Moved, it is rasterised again and drawn in its new place.
    back->transform().SetPosition({-1, -2, 0});
    const FrameCapture moved = Shot("kept3");
    EXPECT_EQ(rs->drawList().keptCalls(), 0u);
    EXPECT_EQ(rs->textures()->sleeping(), 0u);
    EXPECT_TRUE(moved.At(500, 1136 - 408).Near(kBlue));
    EXPECT_TRUE(moved.At(600, 1136 - 208).Near(kBlack));
    EXPECT_TRUE(moved.At(320, 1136 - 1000).Near(kBlue));
}

TEST_F(RenderTest, AFullScreenPanelHidesTheFrameAndItsRasterGoesSoonAfterIt) {
    MakeCamera();
    // A large square (rasterised at its drawn size) and a small sprite; then an opaque panel
    // over the whole screen with a small sprite on it.
    auto* square = FrameTest::PlaceSprite("t_blue", {0, -3, 0}, SortingLayer::Background, 0);
    square->transform().SetLocalScale({12, 12, 1});
    FrameTest::PlaceSprite("t_split", {2, 4, 0}, SortingLayer::Background, 1);
    auto* rs = t.engine().GetSystem<RenderSystem>();
    t.Frames(DrawList::kSteadyFrames + 2);
    const FrameCapture before = Shot("panel1");
    ASSERT_TRUE(before.At(320, 268).Near(kBlue));
    auto* panel = FrameTest::PlaceSprite("t_big", {0, 0, 0}, SortingLayer::Default, 0);
    FrameTest::PlaceSprite("t_split", {0, 2, 0}, SortingLayer::Default, 1);
    const FrameCapture covered = Shot("panel2");
    EXPECT_TRUE(covered.At(320, 268).Near(kRed));
    EXPECT_TRUE(covered.At(630, 1126).Near(kRed));
    EXPECT_TRUE(covered.At(330, 768).Near(kBlue));  // the sprite on the panel
    const size_t held = rs->textures()->size();

    Destroy(&panel->node());
    t.Frames(TextureCache::kLargeSteadyFrames + 2);
    EXPECT_EQ(rs->textures()->size(), held - 1);  // the panel's raster went at once
    const FrameCapture after = Shot("panel3");
    EXPECT_TRUE(after.At(320, 268).Near(kBlue));
}

TEST_F(RenderTest, WorldQuadsAndStretchedSpritesForParticles) {
    MakeCamera();
    auto* rs = t.engine().GetSystem<RenderSystem>();
    const Sprite* red = Resources::LoadSprite("t_red");
    rs->AddOverlay([red](DrawContext& ctx) {
        ctx.DrawQuad({-1, 0}, {0.4f, 0.2f}, 90.f, Color{0, 0, 1, 1});  // turned: 20 x 40 px
        ctx.DrawSprite(red, Vec2{1, 0}, Vec2{1, 1}, 45.f, Color::white());
    });
    FrameCapture shot = Shot("quads");
    EXPECT_TRUE(shot.At(220, 568 + 15).Near(kBlue));
    EXPECT_TRUE(shot.At(220 + 15, 568).Near(kBlack));
    // A diamond: its centre and its top corner at 70 px are red, its bounding box's corner
    // is not.
    EXPECT_TRUE(shot.At(420, 568).Near(kRed));
    EXPECT_TRUE(shot.At(420, 568 + 66).Near(kRed));
    EXPECT_TRUE(shot.At(420 + 45, 568 + 45).Near(kBlack));
}
}  // namespace

namespace {
// The window path: SDL's offscreen driver gives a real window with software drawing.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;

    // A window of the given size with a red sprite at the world's centre; its first frame.
    FrameCapture Open(int iWidth, int iHeight, const std::string& sShot) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetEcho(false);
        Resources::SetRoots(TestSprites::Root().string());
        PlatformOptions options;
        options.bHeadless = false;
        options.iWindowWidth = iWidth;
        options.iWindowHeight = iHeight;
        engine = Platform::CreateEngine(options);
        EXPECT_TRUE(engine->GetSystem<RenderSystem>()->hasWindow());
        MakeCamera();
        FrameTest::PlaceSprite("t_red", {0, 0, 0});
        std::filesystem::path file = ShotFile(sShot);
        FrameCapture shot = FrameCapture::Take(*engine, file);
        std::filesystem::remove(file);
        return shot;
    }
    ~WindowTest() override {
        engine.reset();
        Resources::SetRoots("");
        Screen::width = Screen::kReferenceWidth;
        Screen::height = Screen::kReferenceHeight;
    }
};
}  // namespace

TEST_F(WindowTest, WindowDrawsScreenshotsAndReadsThePointer) {
    FrameCapture shot = Open(450, 800, "window");
    EXPECT_EQ(Screen::width, 450);
    EXPECT_EQ(Screen::height, 800);
    ASSERT_EQ(shot.width(), 450);
    EXPECT_TRUE(shot.At(225, 400).Near(kRed));
    EXPECT_TRUE(shot.At(10, 10).Near(kBlack));

    // Window pixels have y down; the game's screen points have y up.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    engine->Tick(1.f / 60.f);
    EXPECT_TRUE(Input::Released());
    EXPECT_EQ(Input::pointerPosition(), Vec2(100, 600));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    engine->Tick(1.f / 60.f);
    EXPECT_TRUE(Input::Pressed());
    EXPECT_FALSE(Input::Released());
    f.type = SDL_FINGERUP;
    SDL_PushEvent(&f);
    engine->Tick(1.f / 60.f);
    EXPECT_TRUE(Input::Released());
    EXPECT_EQ(Input::pointerPosition(), Vec2(225, 600));

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    engine->Tick(1.f / 60.f);
    EXPECT_TRUE(engine->quitRequested);
}

// A window wider than a portrait phone: the game draws in a centred portrait area between
// bars, sees that area as its screen, and takes the pointer only over it.
// The system can drop every texture (a phone app back from the background, a lost device);
// the caches start again, and the next frame is drawn whole. The back key reaches the game.
TEST_F(WindowTest, AnUnchangedWindowIsNotDrawnAgain) {
    Open(450, 800, "idle");
    RenderSystem& rs = *engine->GetSystem<RenderSystem>();
    auto drawnOver = [&](int frames) {
        const unsigned long long before = rs.framesDrawn();
        for (int i = 0; i < frames; ++i)
            engine->Tick(1.f / 60.f);
        return rs.framesDrawn() - before;
    };
    drawnOver(2);
    EXPECT_EQ(drawnOver(5), 0u);
    FrameTest::PlaceSprite("t_blue", {1, 1, 0});
    EXPECT_EQ(drawnOver(5), 1u);
    // Uncovered or resized, the window is drawn again though nothing in it moved.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    EXPECT_EQ(drawnOver(5), 1u);
}

TEST_F(WindowTest, LostTexturesAreMadeAgainAndTheBackKeyArrives) {
    Open(450, 800, "reset");
    for (Uint32 type : {Uint32(SDL_RENDER_TARGETS_RESET), Uint32(SDL_RENDER_DEVICE_RESET)}) {
        SCOPED_TRACE(type);
        Log::Clear();
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        FrameCapture shot = FrameCapture::Take(*engine, ShotFile("after-reset"));
        std::filesystem::remove(ShotFile("after-reset"));
        EXPECT_TRUE(Log::Contains("the textures were lost"));
        EXPECT_TRUE(shot.At(225, 400).Near(kRed));
    }

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&key);
    engine->Tick(1.f / 60.f);
    EXPECT_TRUE(Input::TakeBack());
}

TEST_F(WindowTest, WideWindowsShowThePortraitGameBetweenBars) {
    FrameCapture shot = Open(1136, 640, "wide");
    EXPECT_EQ(Screen::width, 360);  // 640 high at the reference screen's shape
    EXPECT_EQ(Screen::height, 640);
    ASSERT_EQ(shot.width(), 360);
    EXPECT_TRUE(shot.At(180, 320).Near(kRed));

    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto click = [&](int x, int y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
        engine->Tick(1.f / 60.f);
    };
    // The area starts (1136 - 360) / 2 = 388 pixels in.
    click(388 + 100, 200);
    EXPECT_TRUE(Input::Released());
    EXPECT_EQ(Input::pointerPosition(), Vec2(100, 440));
    click(50, 200);  // on the left bar: nothing at all
    EXPECT_FALSE(Input::Pressed());
    EXPECT_FALSE(Input::Released());
    // A press over the game released over a bar ends at the area's edge.
    mouse(SDL_MOUSEBUTTONDOWN, 388 + 10, 300);
    mouse(SDL_MOUSEBUTTONUP, 20, 300);
    engine->Tick(1.f / 60.f);
    EXPECT_TRUE(Input::Released());
    EXPECT_EQ(Input::pointerPosition(), Vec2(0, 340));
}

// The program's --screenshot flag, headless and in an offscreen window.
TEST(PortraitWindowTest, DefaultWindowFitsTheDisplaysHeightInTheGamesShape) {
    struct Case {
        int usableW, usableH, w, h;
    } cases[] = {
        {1920, 1040, 527, 936},  // a laptop: as tall as fits, portrait
        {2560, 1400, 709, 1260},
        {600, 2000, 600, 1065},  // a narrow display bounds the width instead
        {0, 0, 450, 800},        // no display known
    };
    for (const Case& c : cases) {
        const Window::Size size = Window::PortraitSize(c.usableW, c.usableH);
        EXPECT_EQ(size.width, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(size.height, c.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(ScreenshotFlagTest, WritesTheFrameAfterTheGivenSeconds) {
    // The program is built beside the tests; CROWNKEEP_BIN can point elsewhere.
    std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
    if (const char* env = std::getenv("CROWNKEEP_BIN"))
        program = env;
    if (!std::filesystem::exists(program))
        GTEST_SKIP() << "no crownkeep program at " << program;
    const std::string bin = program.string();
    struct Case {
        const char* env;
        const char* flags;
        int w, h;
    };
    for (Case c : {Case{"", "--headless", 640, 1136},
                   Case{"SDL_VIDEODRIVER=offscreen ", "--window 450x800", 450, 800},
                   // A landscape window's shot is the portrait game between the bars.
                   Case{"SDL_VIDEODRIVER=offscreen ", "--window 1280x720", 405, 720}}) {
        SCOPED_TRACE(c.flags);
        std::filesystem::path file = ShotFile("flag");
        std::string cmd = std::string(c.env) + "\"" + bin + "\" " + c.flags +
                          " --seconds 0.2 --screenshot \"" + file.string() + "\" 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        SDL_Surface* png = IMG_Load(file.string().c_str());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, c.w);
        EXPECT_EQ(png->h, c.h);
        SDL_FreeSurface(png);
        std::filesystem::remove(file);
    }
}
