// The benchmarks' anchor: a plain SDL program, nothing of the game's in it.
//   bare_sdl replay RECORDING RESULT [REPEATS [SHOT.bmp]]
// opens a window of the recorded size with the renderer the game drew with, sets up the
// textures the recording starts with (untimed), then makes the recorded calls frame by frame,
// present included, and writes the milliseconds of each frame (the median over the repeats)
// to a file, one a line, each beside the heap allocations the frame's calls made (every malloc
// of the process but the replay's own bookkeeping, from the last repeat); and the last frame to
// SHOT.bmp, to see that it drew the game's.
//   bare_sdl present WxH HZ SECONDS
// keeps a window of that size cleared and presented HZ times a second for SECONDS (one frame
// for 0), drawing in software straight on the window as the game does; after the first
// present it says "Presented" on its standard error.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/SdlCallLog.h"

using SdlCallLog::SdlCall;

namespace {
// The replay's own allocations (what it reads, what it notes) are not the calls' own.
struct OwnWork {
    // The mark lasts as long as the object's scope, so leaving the block early by return or break
    // still takes it off.
    OwnWork() { CrownKeepOwnWork(true); }
    ~OwnWork() { CrownKeepOwnWork(false); }
    // A copy would be destroyed as well and take the mark off while the first object still stands.
    OwnWork(const OwnWork&) = delete;
    OwnWork& operator=(const OwnWork&) = delete;
};

// A cursor over the recorded calls that remembers a failure. A read past the end sets failed(),
// moves the cursor to the end and gives zeros or null, so the loop in Replay stops through done()
// and asks about the failure once, after the loop. The bytes are held by reference and must
// outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool done() const { return m_at >= m_bytes.size(); }
    bool failed() const { return m_bFailed; }
    template <class T>
    T Get() {
        // Zeroed first, so a read that fails gives zeros and not whatever was in memory.
        T v{};
        // With 10 bytes in all and the cursor at 8, a four-byte value would end at 12: the read
        // fails and the cursor goes to 10.
        if (m_at + sizeof v > m_bytes.size()) {
            m_bFailed = true;
            m_at = m_bytes.size();
            return v;
        }
        // Values lie packed one after another, so after a one-byte flag the next may start at any
        // address; memcpy reads it whatever its alignment. T must be trivially copyable and laid
        // out as it was when written.
        std::memcpy(&v, m_bytes.data() + m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }
    // An optional rectangle or point: null when the recording had none.
    template <class R>
    const R* GetOptional(R& r) {
        // The value follows the flag even when the flag says there is none, so it is read either
        // way to keep the cursor in step. The pointer returned is to the caller's r: two optional
        // values of one call need a variable each.
        const bool has = Get<uint8_t>() != 0;
        r = Get<R>();
        return has ? &r : nullptr;
    }
    // n values one after another (none for a count below one).
    template <class T>
    std::vector<T> GetArray(int32_t n) {
        // Covers the array made here, which the game's own call did not need.
        const OwnWork own;
        std::vector<T> v(static_cast<size_t>(std::max(0, n)));
        if (const uint8_t* p = Take(sizeof(T) * v.size()))
            std::memcpy(v.data(), p, sizeof(T) * v.size());
        return v;
    }
    // Hands out a place in the recording itself, without a copy, so uploading pixels adds no
    // allocation. The pointer is good as long as the recording's bytes are.
    const uint8_t* Take(size_t n) {
        if (m_at + n > m_bytes.size()) {
            m_bFailed = true;
            m_at = m_bytes.size();
            return nullptr;
        }
        const uint8_t* p = m_bytes.data() + m_at;
        m_at += n;
        return p;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
    bool m_bFailed = false;
};

using Clock = std::chrono::steady_clock;

// One pass over the calls; the milliseconds and the allocations of each frame after kBegin.
bool Replay(SDL_Renderer* renderer, const std::vector<uint8_t>& calls, std::vector<double>& ms,
            std::vector<unsigned long long>& allocations) {
    // Recorded texture ids to the textures made for them in this pass. It starts empty, so each
    // pass makes its textures again from the calls before kBegin.
    std::map<int32_t, SDL_Texture*> textures;
    // Looks up with find, since operator[] would insert an entry for an unknown id and allocate in
    // the middle of a counted frame. An unknown id gives null.
    auto texture = [&](int32_t id) -> SDL_Texture* {
        const auto it = textures.find(id);
        return it == textures.end() ? nullptr : it->second;
    };
    Reader in(calls);
    // Stays false until kBegin; a present before that is made but not noted.
    bool timing = false;
    Clock::time_point start = Clock::now();
    unsigned long long allocated = AllocationCounter::Count();
    while (!in.done()) {
        SDL_Rect a{}, b{};
        SDL_FRect fa{};
        switch (in.Get<SdlCall>()) {
            // Clock and count start afresh here, so the making and filling of the first textures
            // is not charged to the first frame.
            case SdlCall::kBegin:
                timing = true;
                start = Clock::now();
                allocated = AllocationCounter::Count();
                break;
            case SdlCall::kPresent: {
                SDL_RenderPresent(renderer);
                // Read right after the present, before the events are pumped and the figures
                // noted, so a frame runs from the last restart below to the end of its present.
                const double took =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // The game reads its events each frame too.
                SDL_PumpEvents();
                if (timing) {
                    // Read before the two vectors grow, and they grow under OwnWork, so the notes
                    // do not show in the figures they hold.
                    const unsigned long long now = AllocationCounter::Count();
                    const OwnWork own;
                    ms.push_back(took);
                    allocations.push_back(now - allocated);
                }
                // Restarted last, which leaves the event pump and the notes between frames, in
                // neither one.
                start = Clock::now();
                allocated = AllocationCounter::Count();
                break;
            }
            case SdlCall::kClear:
                SDL_RenderClear(renderer);
                break;
            case SdlCall::kSetDrawColor: {
                const auto c = in.Get<std::array<Uint8, 4>>();
                SDL_SetRenderDrawColor(renderer, c[0], c[1], c[2], c[3]);
                break;
            }
            case SdlCall::kSetDrawBlend:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BlendMode(in.Get<int32_t>()));
                break;
            case SdlCall::kSetTarget:
                // Null, which an id not in the map also becomes, sets the target back to the
                // window.
                SDL_SetRenderTarget(renderer, texture(in.Get<int32_t>()));
                break;
            case SdlCall::kSetViewport:
                // A null rectangle has a meaning of its own in SDL: the whole target for the
                // viewport and the fills, no clipping for the clip.
                SDL_RenderSetViewport(renderer, in.GetOptional(a));
                break;
            case SdlCall::kSetClip:
                SDL_RenderSetClipRect(renderer, in.GetOptional(a));
                break;
            case SdlCall::kFillRect:
                SDL_RenderFillRect(renderer, in.GetOptional(a));
                break;
            case SdlCall::kFillRectF:
                SDL_RenderFillRectF(renderer, in.GetOptional(fa));
                break;
            case SdlCall::kFillRects: {
                // The inner Get reads the count before GetArray starts on the elements, the order
                // they have in the recording.
                const auto rects = in.GetArray<SDL_Rect>(in.Get<int32_t>());
                SDL_RenderFillRects(renderer, rects.data(), int(rects.size()));
                break;
            }
            case SdlCall::kFillRectsF: {
                const auto rects = in.GetArray<SDL_FRect>(in.Get<int32_t>());
                SDL_RenderFillRectsF(renderer, rects.data(), int(rects.size()));
                break;
            }
            case SdlCall::kCopy: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                // Read in a statement of its own because C++ does not fix the order in which a
                // call's arguments are evaluated; two reads in one argument list could swap source
                // and destination. The calls below keep to the same rule, with at most one read
                // left in the argument list.
                const SDL_Rect* src = in.GetOptional(a);
                SDL_RenderCopy(renderer, t, src, in.GetOptional(b));
                break;
            }
            case SdlCall::kCopyF: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                const SDL_Rect* src = in.GetOptional(a);
                SDL_RenderCopyF(renderer, t, src, in.GetOptional(fa));
                break;
            }
            case SdlCall::kCopyEx: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                const SDL_Rect* src = in.GetOptional(a);
                const SDL_Rect* dst = in.GetOptional(b);
                const double angle = in.Get<double>();
                SDL_Point c{};
                const SDL_Point* centre = in.GetOptional(c);
                SDL_RenderCopyEx(renderer, t, src, dst, angle, centre,
                                 SDL_RendererFlip(in.Get<int32_t>()));
                break;
            }
            case SdlCall::kCopyExF: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                const SDL_Rect* src = in.GetOptional(a);
                const SDL_FRect* dst = in.GetOptional(fa);
                const double angle = in.Get<double>();
                SDL_FPoint c{};
                const SDL_FPoint* centre = in.GetOptional(c);
                SDL_RenderCopyExF(renderer, t, src, dst, angle, centre,
                                  SDL_RendererFlip(in.Get<int32_t>()));
                break;
            }
            case SdlCall::kGeometry: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                const auto v = in.GetArray<SDL_Vertex>(in.Get<int32_t>());
                const auto idx = in.GetArray<int>(in.Get<int32_t>());
                // Without indices SDL takes the vertices in order, three to a triangle, and is
                // told so by a null pointer.
                SDL_RenderGeometry(renderer, t, v.data(), int(v.size()),
                                   idx.empty() ? nullptr : idx.data(), int(idx.size()));
                break;
            }
            case SdlCall::kCreateTexture: {
                const int32_t id = in.Get<int32_t>();
                const Uint32 format = in.Get<Uint32>();
                const int32_t access = in.Get<int32_t>(), w = in.Get<int32_t>(),
                              h = in.Get<int32_t>();
                // An id used again replaces its texture; the old one must go first, as the map
                // would lose the only pointer to it.
                if (SDL_Texture* old = texture(id))
                    SDL_DestroyTexture(old);
                SDL_Texture* made = SDL_CreateTexture(renderer, format, access, w, h);
                // Begins only after SDL_CreateTexture, so what SDL allocates for the texture
                // counts and the map's entry does not.
                const OwnWork own;
                textures[id] = made;
                break;
            }
            case SdlCall::kUpdateTexture: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                SDL_Rect r{};
                r.x = in.Get<int32_t>();
                r.y = in.Get<int32_t>();
                r.w = in.Get<int32_t>();
                r.h = in.Get<int32_t>();
                Uint32 format = 0;
                if (t)
                    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
                // Rows are packed without padding, and their size follows from the rectangle and
                // the texture's own format: 64 x 32 pixels of four bytes give a pitch of 256 and
                // 8192 bytes to take.
                const int pitch = r.w * SDL_BYTESPERPIXEL(format);
                const uint8_t* pixels =
                    in.Take(size_t(std::max(0, pitch)) * size_t(std::max(0, r.h)));
                if (t && pixels)
                    SDL_UpdateTexture(t, &r, pixels, pitch);
                break;
            }
            case SdlCall::kDestroyTexture: {
                const int32_t id = in.Get<int32_t>();
                if (SDL_Texture* t = texture(id))
                    SDL_DestroyTexture(t);
                // Without this the sweep at the end of the pass would destroy the texture a second
                // time.
                textures.erase(id);
                break;
            }
            case SdlCall::kTextureBlend: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                SDL_SetTextureBlendMode(t, SDL_BlendMode(in.Get<int32_t>()));
                break;
            }
            case SdlCall::kTextureColor: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                const auto c = in.Get<std::array<Uint8, 3>>();
                SDL_SetTextureColorMod(t, c[0], c[1], c[2]);
                break;
            }
            case SdlCall::kTextureAlpha: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                SDL_SetTextureAlphaMod(t, in.Get<Uint8>());
                break;
            }
            case SdlCall::kTextureScale: {
                SDL_Texture* t = texture(in.Get<int32_t>());
                SDL_SetTextureScaleMode(t, SDL_ScaleMode(in.Get<int32_t>()));
                break;
            }
            // The length of a call is known only from its kind, so after an unknown one nothing
            // further can be read in step, and the pass is given up.
            default:
                std::fprintf(stderr, "sdl_replay: an unknown call in the recording\n");
                return false;
        }
    }
    // A recording may end with a texture as the target. The window is set again before the
    // textures go, and the next pass and the screenshot then work on the window.
    SDL_SetRenderTarget(renderer, nullptr);
    for (auto& [id, t] : textures)
        if (t)
            SDL_DestroyTexture(t);
    if (in.failed())
        std::fprintf(stderr, "sdl_replay: the recording ends inside a call\n");
    // Frames noted before the break stay in ms, but false makes the caller drop the whole run.
    return !in.failed();
}
// A window and the renderer the game would draw in it; null with a message on failure.
SDL_Renderer* OpenWindow(int w, int h, const char* sRenderer, SDL_Window*& window) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: no video: %s\n", SDL_GetError());
        return nullptr;
    }
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_SHOWN);
    // The software renderer straight on the window, as the game draws in software.
    const bool software = std::strcmp(sRenderer, "software") == 0;
    // SDL reads these hints when the renderer is made or first takes the window's surface, so they
    // have to be set before SDL_CreateRenderer below.
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, sRenderer);
    // Index -1 lets SDL choose the driver by the flags and the hint. The flags ask for no vertical
    // sync.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (!renderer)
        std::fprintf(stderr, "bare_sdl: cannot draw: %s\n", SDL_GetError());
    return renderer;
}

// Reads the header and the calls, then runs Replay several times in one window with one renderer,
// and writes each frame's median time with its allocation count. Returns 1 when the recording, the
// window or a pass fails, and then no result is written.
int ReplayMain(int argc, char** argv) {
    // Three passes unless told otherwise; text that is no number reads as 0 and is raised to 1.
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    std::ifstream file(argv[2], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    SdlCallLog::Header header{};
    // The size is checked first, so the comparison and the copy below stay inside the bytes. A
    // file that could not be opened reads as empty and ends here too.
    if (bytes.size() < sizeof header ||
        std::memcmp(bytes.data(), SdlCallLog::kMagic, sizeof SdlCallLog::kMagic) != 0) {
        std::fprintf(stderr, "bare_sdl: %s is not a recording of SDL calls\n", argv[2]);
        return 1;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    // The name is used as a C string from here on, and the file need not have ended it with a
    // zero.
    header.renderer[sizeof header.renderer - 1] = 0;
    const std::vector<uint8_t> calls(bytes.begin() + sizeof header, bytes.end());
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer =
        OpenWindow(header.windowWidth, header.windowHeight, header.renderer, window);
    if (!renderer)
        return 1;
    // The window's first present happens here, outside every pass.
    SDL_RenderPresent(renderer);
    SDL_PumpEvents();

    std::vector<std::vector<double>> runs;
    std::vector<unsigned long long> allocations;
    for (int r = 0; r < repeats; ++r) {
        std::vector<double> ms;
        // Emptied for each pass, so the counts left at the end are the last pass's, while the
        // times of all passes are kept in runs.
        allocations.clear();
        if (!Replay(renderer, calls, ms, allocations))
            return 1;
        runs.push_back(std::move(ms));
    }
    if (argc > 5) {
        int w = 0, h = 0;
        // Asked of the renderer because its size in pixels can differ from the window's size.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // A failed picture is only reported: the times are still written and the exit code does
        // not change.
        if (!shot ||
            SDL_RenderReadPixels(renderer, nullptr, shot->format->format, shot->pixels,
                                 shot->pitch) != 0 ||
            SDL_SaveBMP(shot, argv[5]) != 0)
            std::fprintf(stderr, "bare_sdl: cannot write %s: %s\n", argv[5], SDL_GetError());
        SDL_FreeSurface(shot);
    }
    std::ofstream out(argv[3]);
    // Every pass plays the same bytes and so notes the same number of frames, which lets one index
    // serve all runs and the allocations.
    for (size_t f = 0; f < runs[0].size(); ++f) {
        std::vector<double> v;
        for (const auto& run : runs)
            v.push_back(run[f]);
        // Puts the middle value in its place without a full sort: 5, 2, 9 gives 5. For an even
        // number it is the upper of the two middle ones, so 1, 2, 3, 4 gives 3.
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        out << v[v.size() / 2] << " " << allocations[f] << "\n";
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return out ? 0 : 1;
}

// Opens a software window and repeats one clear and present at a steady rate until the time is up.
// Returns 2 for arguments it cannot use and 1 when no window or renderer can be had.
int PresentMain(char** argv) {
    int w = 0, h = 0;
    const double hz = std::atof(argv[3]), seconds = std::atof(argv[4]);
    // The rate must be above zero because the due times below divide by it; zero seconds is
    // allowed and means a single frame.
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || hz <= 0 || seconds < 0) {
        std::fprintf(stderr, "bare_sdl: present needs WxH, a rate and seconds\n");
        return 2;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = OpenWindow(w, h, "software", window);
    if (!renderer)
        return 1;
    const Clock::time_point start = Clock::now();
    for (long frame = 0;; ++frame) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frame == 0)
            std::fprintf(stderr, "Presented\n");
        // Each due time is counted from the start and not from the frame before, so a late frame
        // does not push back the later ones; when the time has already passed, sleep_until returns
        // at once.
        const auto due = start + std::chrono::duration<double>(double(frame + 1) / hz);
        // The test comes after the present, so at least one frame is shown. At 10 Hz for 0.55
        // seconds the sixth frame finds the next one due at 0.6 and stops, without sleeping first.
        if (std::chrono::duration<double>(due - start).count() > seconds)
            break;
        std::this_thread::sleep_until(due);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
}  // namespace

// Exit codes are 0 for done, 1 for a run that failed and 2 for wrong arguments. The argument
// counts are checked here, so both modes may read their required arguments without looking again.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "replay" && argc >= 4)
        return ReplayMain(argc, argv);
    if (mode == "present" && argc == 5)
        return PresentMain(argv);
    std::fprintf(stderr,
                 "usage: bare_sdl replay RECORDING RESULT [REPEATS [SHOT.bmp]]\n"
                 "       bare_sdl present WxH HZ SECONDS\n");
    return 2;
}
