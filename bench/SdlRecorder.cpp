/*
 * Defines SDL functions under SDL's own names, so that calls in the program land here first, are
 * noted and then passed on to the real ones. All of it works on one shared state: a table of
 * followed textures with copies of their pixels, and a byte log. FollowTextures has to come before
 * the textures are created, and some drawing before Begin, which needs a known renderer. Begin
 * writes the present scene into the log, the wrappers append each call they cover, and End writes
 * header and log to the file.
 */
#include "bench/SdlRecorder.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "bench/SdlCallLog.h"

using SdlCallLog::SdlCall;

namespace {
// SDL's own definition of a function this file stands in front of.
template <class F>
F Real(F, const char* sName) {
    // RTLD_NEXT looks past this definition to the next one in the library search order; calling
    // the function by its plain name would come back to the wrapper and recurse.
    void* f = dlsym(RTLD_NEXT, sName);
    if (!f) {
        // Without the real function the wrapper has nothing to pass the call on to, so the program
        // stops here.
        std::fprintf(stderr, "SDL recorder: SDL has no %s\n", sName);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}
// Declares a static named real in the calling scope, so the lookup runs once per wrapper. The null
// pointer only carries the function's type, from which F is deduced.
#define REAL(name) static const auto real = Real(static_cast<decltype(&name)>(nullptr), #name)

// What is known of one live SDL texture. The id stands for it in the log, where a pointer would
// mean nothing to another program.
struct Texture {
    int id = 0;
    SDL_Renderer* renderer = nullptr;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    std::vector<uint8_t> pixels;  // rows of w pixels; none for render targets
    // Set by SDL_LockTexture and cleared by SDL_UnlockTexture, which reads the finished pixels
    // through it.
    void* locked = nullptr;       // while locked: SDL's buffer for the locked rectangle
    int lockedPitch = 0;
    SDL_Rect lockedRect{};
};

struct State {
    // bFollowing stays set once FollowTextures has run; bRecording holds from Begin to End;
    // bBroken marks a log that cannot be replayed faithfully and makes End refuse to write it.
    bool bFollowing = false, bRecording = false, bBroken = false;
    std::unordered_map<SDL_Texture*, Texture> textures;
    // Starts at 1 because 0 in the log means no texture, or the window as target. It only grows,
    // so an id is not used twice even when SDL hands out the same address again.
    int nextId = 1;
    SDL_Renderer* renderer = nullptr;  // the one the frames are drawn with
    std::vector<uint8_t> log;
    std::string file;
    SdlCallLog::Header header{};
    unsigned long long presents = 0;
    double overheadMs = 0;
};
// Built on first use, so a wrapper called during static initialisation still finds it ready.
State& S() {
    static State s;
    return s;
}

// The recorder's own time, added to the overhead the benchmark takes out.
class OwnTime {
public:
    // Lives from construction to the end of its scope. The drawing wrappers close that scope
    // before calling SDL, so SDL's own work there is not counted as overhead.
    OwnTime() : m_start(std::chrono::steady_clock::now()) {}
    ~OwnTime() {
        S().overheadMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start)
                .count();
    }
    OwnTime(const OwnTime&) = delete;
    OwnTime& operator=(const OwnTime&) = delete;

private:
    std::chrono::steady_clock::time_point m_start;
};

// Appends raw memory, which is what gives the log the machine's byte order.
void PutBytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    S().log.insert(S().log.end(), b, b + n);
}
// Writes the call byte, then each field at exactly its own size with no padding between. The
// argument types are therefore the file format, hence the int32_t casts at the callers:
// kSetDrawColor with four Uint8 takes 1 + 4 = 5 bytes.
template <class... T>
void Put(SdlCall call, const T&... fields) {
    PutBytes(&call, 1);
    (PutBytes(&fields, sizeof fields), ...);
}
// An optional rectangle: whether there is one, then its four numbers.
template <class R>
void PutRect(const R* r) {
    // A null rectangle still writes four zeros after the flag, so the size is fixed: an SDL_Rect
    // takes 1 + 16 = 17 bytes either way, and a kCopy record 1 + 4 + 17 + 17 = 39.
    const uint8_t has = r != nullptr;
    const R none{};
    PutBytes(&has, 1);
    PutBytes(r ? r : &none, sizeof(R));
}

// The log's number for a texture, 0 for null. A texture missing from the table also gives 0, but
// breaks the recording, since a replay would draw without it.
int Id(SDL_Texture* t) {
    if (!t)
        return 0;
    const auto it = S().textures.find(t);
    if (it != S().textures.end())
        return it->second.id;
    S().bBroken = true;
    return 0;
}

template <class R>
void PutRects(SdlCall call, const R* rects, int n) {
    // n must not be negative, as it becomes an unsigned size on the next line; the callers check n
    // > 0 first.
    Put(call, int32_t(n));
    PutBytes(rects, sizeof(R) * size_t(n));
}

template <class R>
void PutCopy(SdlCall call, SDL_Texture* t, const SDL_Rect* src, const R* dst) {
    Put(call, int32_t(Id(t)));
    PutRect(src);
    PutRect(dst);
}

template <class R, class P>
void PutCopyEx(SdlCall call, SDL_Texture* t, const SDL_Rect* src, const R* dst, double angle,
               const P* centre, SDL_RendererFlip flip) {
    PutCopy(call, t, src, dst);
    PutBytes(&angle, sizeof angle);
    PutRect(centre);
    // The enum is copied to an int32_t so that its size in the file does not depend on the
    // compiler's choice.
    const int32_t f = flip;
    PutBytes(&f, sizeof f);
}

// Also remembers the last renderer used, even while nothing is recorded: this is how Begin learns
// which renderer to describe.
bool Recording(SDL_Renderer* r) {
    if (r)
        S().renderer = r;
    return S().bRecording;
}

// Rows of pixels into the texture's copy at the rectangle, and into the recording.
void KeepPixels(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    State& s = S();
    const auto it = s.textures.find(t);
    if (it == s.textures.end())
        return;
    // The copy is kept up to date outside a recording too, because Begin writes textures from it
    // that were filled long before.
    Texture& tex = it->second;
    const SDL_Rect full{0, 0, tex.w, tex.h};
    SDL_Rect r = full;
    if (rect && !SDL_IntersectRect(rect, &full, &r))
        return;
    const int bpp = SDL_BYTESPERPIXEL(tex.format);
    // Only the visible bytes of a row are taken; pitch, the step between source rows, may be
    // larger because of padding.
    const size_t row = size_t(r.w) * size_t(bpp);
    const auto* from = static_cast<const uint8_t*>(pixels);
    // The copy is packed, with no padding between rows. In a texture 64 wide at 4 bytes a pixel, a
    // rectangle at x 8, y 2 starts at byte (2 * 64 + 8) * 4 = 544.
    if (tex.access != SDL_TEXTUREACCESS_TARGET && !tex.pixels.empty())
        for (int y = 0; y < r.h; ++y)
            std::memcpy(tex.pixels.data() + (size_t(r.y + y) * size_t(tex.w) + size_t(r.x)) * bpp,
                        from + size_t(y) * size_t(pitch), row);
    if (!s.bRecording)
        return;
    Put(SdlCall::kUpdateTexture, tex.id, r.x, r.y, r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        PutBytes(from + size_t(y) * size_t(pitch), row);
}

// Asks SDL for the modes instead of tracking them: the setters log only during a recording, and
// SDL may give a texture made from a surface that surface's modes without a setter call.
void PutModes(SDL_Texture* t, int id) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(t, &blend);
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_GetTextureScaleMode(t, &scale);
    Put(SdlCall::kTextureBlend, id, int32_t(blend));
    Put(SdlCall::kTextureColor, id, r, g, b);
    Put(SdlCall::kTextureAlpha, id, a);
    Put(SdlCall::kTextureScale, id, int32_t(scale));
}

// A texture SDL made: followed from here on; its pixels, when given, kept.
void Follow(SDL_Texture* t, SDL_Renderer* renderer, SDL_Surface* from) {
    State& s = S();
    if (!t || !s.bFollowing)
        return;
    Texture tex;
    tex.id = s.nextId++;
    tex.renderer = renderer;
    SDL_QueryTexture(t, &tex.format, &tex.access, &tex.w, &tex.h);
    // The copy starts as zeros until an update fills it. A render target gets none, since drawing
    // changes it without passing through KeepPixels; Begin reads it back instead.
    if (tex.access != SDL_TEXTUREACCESS_TARGET)
        tex.pixels.assign(size_t(tex.w) * size_t(tex.h) * SDL_BYTESPERPIXEL(tex.format), 0);
    // Refers to the entry in the table, not to the moved-from local; KeepPixels only looks entries
    // up, so the reference stays valid below.
    const Texture& kept = s.textures[t] = std::move(tex);
    // The creation has to be logged before KeepPixels and PutModes log records that use the id.
    if (s.bRecording)
        Put(SdlCall::kCreateTexture, kept.id, kept.format, int32_t(kept.access), kept.w, kept.h);
    if (from) {
        // The texture holds the surface in its own format, as SDL converted it.
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(from, kept.format, 0)) {
            SDL_LockSurface(same);
            KeepPixels(t, nullptr, same->pixels, same->pitch);
            SDL_UnlockSurface(same);
            SDL_FreeSurface(same);
        } else {
            s.bBroken = true;
        }
    }
    if (s.bRecording)
        PutModes(t, kept.id);
}

// Writes the counted presents at exit to the file CROWNKEEP_SDL_PRESENTS names (a program
// run with this recorder in LD_PRELOAD).
struct PresentsAtExit {
    // Runs as a static object's destructor, so on a normal exit but not after abort or _exit.
    ~PresentsAtExit() {
        if (const char* file = std::getenv("CROWNKEEP_SDL_PRESENTS"))
            if (FILE* f = std::fopen(file, "w")) {
                std::fprintf(f, "%llu\n", S().presents);
                std::fclose(f);
            }
    }
} g_presentsAtExit;
}  // namespace

void SdlRecorder::FollowTextures() {
    S().bFollowing = true;
}

bool SdlRecorder::Begin(const std::string& sFile, int iWindowWidth, int iWindowHeight) {
    State& s = S();
    // Refuses when textures are not followed, when a recording is already running, or when no
    // wrapper has yet seen a renderer.
    if (!s.bFollowing || s.bRecording || !s.renderer)
        return false;
    OwnTime own;
    s.bRecording = true;
    s.bBroken = false;
    s.file = sFile;
    s.log.clear();
    std::memcpy(s.header.magic, SdlCallLog::kMagic, sizeof s.header.magic);
    s.header.windowWidth = iWindowWidth;
    s.header.windowHeight = iWindowHeight;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    // Cuts the name to 31 characters and a terminating zero; a missing name becomes an empty
    // string.
    std::snprintf(s.header.renderer, sizeof s.header.renderer, "%s", info.name ? info.name : "");

    // The renderer's state, put back as it was once the render targets are read.
    SDL_Texture* target = SDL_GetRenderTarget(s.renderer);
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(s.renderer, &viewport);
    const bool bClipped = SDL_RenderIsClipEnabled(s.renderer);
    SDL_RenderGetClipRect(s.renderer, &clip);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(s.renderer, &blend);

    // Every texture as it stands: the kept pixels, or what a render target holds, read back.
    REAL(SDL_SetRenderTarget);
    std::vector<uint8_t> read;
    // Table order is arbitrary, which does no harm because each texture's records stand on their
    // own.
    for (auto& [t, tex] : s.textures) {
        Put(SdlCall::kCreateTexture, tex.id, tex.format, int32_t(tex.access), tex.w, tex.h);
        const int pitch = tex.w * SDL_BYTESPERPIXEL(tex.format);
        const uint8_t* pixels = tex.pixels.data();
        if (tex.access == SDL_TEXTUREACCESS_TARGET) {
            read.assign(size_t(pitch) * size_t(tex.h), 0);
            // SDL reads pixels from the current target, so each render target is selected first.
            // SDL's own function is used because bRecording is already set and the wrapper would
            // log the switch. A failure lets the loop finish, and End then reports it.
            if (real(tex.renderer, t) != 0 ||
                SDL_RenderReadPixels(tex.renderer, nullptr, tex.format, read.data(), pitch) != 0)
                s.bBroken = true;
            pixels = read.data();
        }
        Put(SdlCall::kUpdateTexture, tex.id, 0, 0, tex.w, tex.h);
        PutBytes(pixels, size_t(pitch) * size_t(tex.h));
        PutModes(t, tex.id);
    }
    real(s.renderer, target);
    {
        // REAL declares the name real each time, so each further function needs a scope of its
        // own.
        REAL(SDL_RenderSetViewport);
        real(s.renderer, &viewport);
    }
    {
        REAL(SDL_RenderSetClipRect);
        real(s.renderer, bClipped ? &clip : nullptr);
    }
    // Written after the textures, so that the target's id already exists for a replay, and before
    // viewport and clip, which a change of target can alter.
    Put(SdlCall::kSetTarget, int32_t(Id(target)));
    Put(SdlCall::kSetViewport);
    PutRect(&viewport);
    Put(SdlCall::kSetClip);
    PutRect(bClipped ? &clip : nullptr);
    Put(SdlCall::kSetDrawColor, r, g, b, a);
    Put(SdlCall::kSetDrawBlend, int32_t(blend));
    // Marks the end of the setup; records after this one come from the wrappers.
    Put(SdlCall::kBegin);
    return true;
}

bool SdlRecorder::End(std::string& sError) {
    State& s = S();
    if (!s.bRecording) {
        sError = "nothing was recorded";
        return false;
    }
    // Cleared before any check, so that recording stops whatever End returns and Begin can be
    // called again.
    s.bRecording = false;
    std::vector<uint8_t> log;
    // Leaves the shared log empty and lets its memory go when End returns, on the failing paths as
    // well.
    log.swap(s.log);
    if (s.bBroken) {
        sError = "a texture drawn was never followed, or its pixels could not be read";
        return false;
    }
    std::ofstream out(s.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&s.header), sizeof s.header);
    out.write(reinterpret_cast<const char*>(log.data()), std::streamsize(log.size()));
    out.close();
    // Tested after close, so one check covers a failed open, a failed write and a failed final
    // flush.
    if (!out) {
        sError = "cannot write " + s.file;
        return false;
    }
    return true;
}

unsigned long long SdlRecorder::presents() {
    return S().presents;
}

double SdlRecorder::TakeOverheadMs() {
    // Reading resets the sum, so each call gives the overhead since the previous one.
    const double ms = S().overheadMs;
    S().overheadMs = 0;
    return ms;
}

// ---- SDL's functions, recorded and passed on ----------------------------------------------

extern "C" {
SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    REAL(SDL_CreateTexture);
    // SDL goes first here, as the texture must exist before it can be entered in the table; the
    // timer starts after SDL returns.
    SDL_Texture* t = real(r, format, access, w, h);
    OwnTime own;
    Follow(t, r, nullptr);
    return t;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* surface) {
    REAL(SDL_CreateTextureFromSurface);
    SDL_Texture* t = real(r, surface);
    OwnTime own;
    Follow(t, r, surface);
    return t;
}

int SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    REAL(SDL_UpdateTexture);
    const int result = real(t, rect, pixels, pitch);
    OwnTime own;
    // A rejected update changed nothing in the texture, so neither the copy nor the log takes it.
    if (result == 0)
        KeepPixels(t, rect, pixels, pitch);
    return result;
}

int SDL_LockTexture(SDL_Texture* t, const SDL_Rect* rect, void** pixels, int* pitch) {
    REAL(SDL_LockTexture);
    const int result = real(t, rect, pixels, pitch);
    // Nothing is logged yet: the caller has still to write the pixels. Only the place is
    // remembered, and a null rectangle stands for the whole texture.
    if (result == 0)
        if (const auto it = S().textures.find(t); it != S().textures.end()) {
            it->second.locked = *pixels;
            it->second.lockedPitch = *pitch;
            it->second.lockedRect = rect ? *rect : SDL_Rect{0, 0, it->second.w, it->second.h};
        }
    return result;
}

void SDL_UnlockTexture(SDL_Texture* t) {
    REAL(SDL_UnlockTexture);
    if (const auto it = S().textures.find(t); it != S().textures.end() && it->second.locked) {
        OwnTime own;
        void* locked = it->second.locked;
        // Cleared so that a second unlock without a new lock does not record the pixels again.
        it->second.locked = nullptr;
        const SDL_Rect rect = it->second.lockedRect;
        // Has to run before SDL's unlock, after which the buffer may no longer be read.
        KeepPixels(t, &rect, locked, it->second.lockedPitch);
    }
    real(t);
}

void SDL_DestroyTexture(SDL_Texture* t) {
    REAL(SDL_DestroyTexture);
    {
        // The entry goes before SDL frees the texture, as a later texture may get the same
        // address. The inner scope ends the timer before SDL's call.
        OwnTime own;
        if (const auto it = S().textures.find(t); it != S().textures.end()) {
            if (S().bRecording)
                Put(SdlCall::kDestroyTexture, it->second.id);
            S().textures.erase(it);
        }
    }
    real(t);
}

// Drops the renderer's textures from the table in one go, without kDestroyTexture records.
void SDL_DestroyRenderer(SDL_Renderer* r) {
    REAL(SDL_DestroyRenderer);
    // SDL lets the renderer's textures go with it.
    std::erase_if(S().textures, [r](const auto& kept) { return kept.second.renderer == r; });
    // Makes Begin refuse until a wrapper has seen another renderer.
    if (S().renderer == r)
        S().renderer = nullptr;
    real(r);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    REAL(SDL_SetTextureBlendMode);
    // There is no renderer argument to note, so the flag is read directly. Outside a recording
    // nothing is lost: SDL holds the mode, and PutModes asks for it at Begin.
    if (S().bRecording) {
        OwnTime own;
        Put(SdlCall::kTextureBlend, int32_t(Id(t)), int32_t(mode));
    }
    return real(t, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
    REAL(SDL_SetTextureColorMod);
    if (S().bRecording) {
        OwnTime own;
        Put(SdlCall::kTextureColor, int32_t(Id(t)), r, g, b);
    }
    return real(t, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
    REAL(SDL_SetTextureAlphaMod);
    if (S().bRecording) {
        OwnTime own;
        Put(SdlCall::kTextureAlpha, int32_t(Id(t)), a);
    }
    return real(t, a);
}

int SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode mode) {
    REAL(SDL_SetTextureScaleMode);
    if (S().bRecording) {
        OwnTime own;
        Put(SdlCall::kTextureScale, int32_t(Id(t)), int32_t(mode));
    }
    return real(t, mode);
}

int SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    REAL(SDL_SetRenderTarget);
    // Recording is called whether or not a recording runs, for its side effect of noting the
    // renderer.
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kSetTarget, int32_t(Id(t)));
    }
    return real(r, t);
}

int SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect) {
    REAL(SDL_RenderSetViewport);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kSetViewport);
        PutRect(rect);
    }
    return real(r, rect);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    REAL(SDL_RenderSetClipRect);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kSetClip);
        PutRect(rect);
    }
    return real(r, rect);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 g, Uint8 b, Uint8 a) {
    REAL(SDL_SetRenderDrawColor);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kSetDrawColor, red, g, b, a);
    }
    return real(r, red, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    REAL(SDL_SetRenderDrawBlendMode);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kSetDrawBlend, int32_t(mode));
    }
    return real(r, mode);
}

int SDL_RenderClear(SDL_Renderer* r) {
    REAL(SDL_RenderClear);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kClear);
    }
    return real(r);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    REAL(SDL_RenderFillRect);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kFillRect);
        PutRect(rect);
    }
    return real(r, rect);
}

int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    REAL(SDL_RenderFillRectF);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kFillRectF);
        PutRect(rect);
    }
    return real(r, rect);
}

int SDL_RenderFillRects(SDL_Renderer* r, const SDL_Rect* rects, int n) {
    REAL(SDL_RenderFillRects);
    // Recording comes first so that the renderer is noted even for an empty list, which itself is
    // not logged.
    if (Recording(r) && n > 0) {
        OwnTime own;
        PutRects(SdlCall::kFillRects, rects, n);
    }
    return real(r, rects, n);
}

int SDL_RenderFillRectsF(SDL_Renderer* r, const SDL_FRect* rects, int n) {
    REAL(SDL_RenderFillRectsF);
    if (Recording(r) && n > 0) {
        OwnTime own;
        PutRects(SdlCall::kFillRectsF, rects, n);
    }
    return real(r, rects, n);
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    REAL(SDL_RenderCopy);
    if (Recording(r)) {
        OwnTime own;
        PutCopy(SdlCall::kCopy, t, src, dst);
    }
    return real(r, t, src, dst);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    REAL(SDL_RenderCopyF);
    if (Recording(r)) {
        OwnTime own;
        PutCopy(SdlCall::kCopyF, t, src, dst);
    }
    return real(r, t, src, dst);
}

int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst,
                     const double angle, const SDL_Point* centre, const SDL_RendererFlip flip) {
    REAL(SDL_RenderCopyEx);
    if (Recording(r)) {
        OwnTime own;
        PutCopyEx(SdlCall::kCopyEx, t, src, dst, angle, centre, flip);
    }
    return real(r, t, src, dst, angle, centre, flip);
}

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* centre, const SDL_RendererFlip flip) {
    REAL(SDL_RenderCopyExF);
    if (Recording(r)) {
        OwnTime own;
        PutCopyEx(SdlCall::kCopyExF, t, src, dst, angle, centre, flip);
    }
    return real(r, t, src, dst, angle, centre, flip);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int n,
                       const int* indices, int m) {
    REAL(SDL_RenderGeometry);
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kGeometry, int32_t(Id(t)), int32_t(n));
        PutBytes(vertices, sizeof(SDL_Vertex) * size_t(std::max(0, n)));
        // Without indices the count is written as 0, whatever m says, and no index bytes follow.
        // One plain triangle takes 1 + 4 + 4 + 3 * 20 + 4 = 73 bytes.
        const int32_t mm = indices ? m : 0;
        PutBytes(&mm, sizeof mm);
        if (mm > 0)
            PutBytes(indices, sizeof(int) * size_t(mm));
    }
    return real(r, t, vertices, n, indices, m);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    REAL(SDL_RenderPresent);
    // Counted with or without a recording, for presents() and for the count written at exit.
    ++S().presents;
    if (Recording(r)) {
        OwnTime own;
        Put(SdlCall::kPresent);
    }
    real(r);
}
}
