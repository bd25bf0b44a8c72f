// The frame benchmark's anchor draws what the game drew: SDL calls recorded where they meet
// SDL, textures made before the recording began included, and replayed by bare_sdl make the
// same picture, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/SdlRecorder.h"

namespace {
// Window, recording and both pictures share this size, so they can be compared index by index
// without scaling.
constexpr int kW = 64, kH = 48;

// Rows are packed kW * 4 = 256 bytes apart, so pixel (x, y) sits at y * kW + x, the index the
// comparison below uses. The buffer starts zeroed, so a place the read does not fill ends up
// opaque black.
std::vector<Uint32> Pixels(SDL_Renderer* r) {
    std::vector<Uint32> px(size_t(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4), 0);
    for (Uint32& p : px)
        p |= 0xff000000u;  // the window's alpha means nothing
    return px;
}
}  // namespace

TEST(SdlReplay, ReplaysTheRecordedFrameAsItWasDrawn) {
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("crownkeep_sdl_replay_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SdlRecorder::FollowTextures();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("replay test", 0, 0, kW, kH, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(r, nullptr) << SDL_GetError();

    // Before the recording: a texture from a surface (half see-through) and a render target
    // drawn into, which the recording must carry in as they stand.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // Adding i gives neighbours different blues, so a shifted or unflipped copy shows up. The blue
    // byte grows from 0x40 to at most 0x7f and never carries into green. Every third pixel is the
    // half see-through red.
    for (int i = 0; i < 64; ++i)
        static_cast<Uint32*>(s->pixels)[i] = (i % 3 ? 0xff20c040u : 0x80ff0000u) + Uint32(i);
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 10, 20, 200, 255);
    SDL_RenderClear(r);
    const SDL_FRect spot{3, 3, 6, 9};
    SDL_SetRenderDrawColor(r, 250, 250, 0, 255);
    SDL_RenderFillRectF(r, &spot);
    // Without this the recorded frame would be drawn into the texture instead of the window.
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderPresent(r);

    const std::filesystem::path calls = dir / "frame.calls";
    ASSERT_TRUE(SdlRecorder::Begin(calls.string(), kW, kH));
    SDL_SetRenderDrawColor(r, 90, 60, 30, 255);
    SDL_RenderClear(r);
    const SDL_Rect area{2, 1, 60, 46};
    // Later coordinates count from the viewport's corner: the sprite at (4, 4) lands at (6, 5) in
    // the window.
    SDL_RenderSetViewport(r, &area);
    const SDL_FRect at{4, 4, 24, 24};
    SDL_SetTextureAlphaMod(sprite, 200);
    SDL_RenderCopyExF(r, sprite, nullptr, &at, 30, nullptr, SDL_FLIP_HORIZONTAL);
    const SDL_Rect clip{20, 10, 20, 20};
    // The copy below covers x 10 to 50 and y 5 to 35; the clip lets only its middle, 20 by 20,
    // through.
    SDL_RenderSetClipRect(r, &clip);
    const SDL_Rect big{10, 5, 40, 30};
    SDL_RenderCopy(r, target, nullptr, &big);
    SDL_RenderSetClipRect(r, nullptr);
    // Made and filled within the frame, as a turned copy is.
    SDL_Texture* made =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    std::vector<Uint32> four(16, 0xffff00ffu);
    // The last argument is the row length in bytes: 4 pixels of 4 bytes.
    SDL_UpdateTexture(made, nullptr, four.data(), 16);
    const SDL_Vertex quad[4] = {{{40, 30}, {255, 255, 255, 255}, {0, 0}},
                                {{56, 30}, {255, 255, 255, 255}, {1, 0}},
                                {{56, 44}, {255, 255, 255, 255}, {1, 1}},
                                {{40, 44}, {255, 255, 255, 255}, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, made, quad, 4, indices, 6);
    // Fills overwrite by default; blending makes the veil's result depend on what was drawn under
    // it, and so on the order of the replayed calls.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 100);
    const SDL_Rect veil{0, 0, 30, 20};
    SDL_RenderFillRect(r, &veil);
    SDL_RenderPresent(r);
    const std::vector<Uint32> drawn = Pixels(r);
    std::string error;
    ASSERT_TRUE(SdlRecorder::End(error)) << error;

    const std::filesystem::path shot = dir / "replayed.bmp", times = dir / "frame.ms";
    // The replay runs as its own process, so it can use nothing of this renderer and must rebuild
    // the textures from the file. The quotes keep a path with spaces in one argument.
    const std::string command = std::string(CROWNKEEP_BARE_SDL) + " replay '" + calls.string() +
                                "' '" + times.string() + "' 1 '" + shot.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* replayed = SDL_LoadBMP(shot.string().c_str());
    ASSERT_NE(replayed, nullptr) << SDL_GetError();
    SDL_Surface* same = SDL_ConvertSurfaceFormat(replayed, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(replayed);
    ASSERT_NE(same, nullptr);
    ASSERT_EQ(same->w, kW);
    ASSERT_EQ(same->h, kH);
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A surface's pitch is in bytes and may include padding, hence the division by 4; the
            // alpha is forced as in Pixels.
            const Uint32 p =
                static_cast<const Uint32*>(same->pixels)[y * same->pitch / 4 + x] | 0xff000000u;
            differ += p != drawn[size_t(y) * kW + size_t(x)];
        }
    SDL_FreeSurface(same);
    EXPECT_EQ(differ, 0) << "pixels bare_sdl drew otherwise";
    // One frame timed.
    EXPECT_TRUE(std::filesystem::file_size(times) > 0);

    // Textures go before their renderer, because destroying the renderer frees the textures that
    // belong to it.
    SDL_DestroyTexture(made);
    SDL_DestroyTexture(target);
    SDL_DestroyTexture(sprite);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::filesystem::remove_all(dir);
}
