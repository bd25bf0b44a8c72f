/*
 * Carries out the game's requests to the system and remembers them in one record shared by the
 * whole process, which the query methods read back. Opening an address first sorts it into a page
 * shipped with the game or a web address, then notes it, and hands it to SDL only when a running
 * engine has a window. Vibration and the wake lock reach the page only in a browser build;
 * elsewhere just the record changes. A toast is stored text plus an end time: showing one draws
 * nothing, and the overlay attached to the render system reads both on each frame.
 */
#include "platform/services/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextCache.h"
#include "platform/services/Resources.h"
#include "platform/ui/Text.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
// The toast fades out over its last this many seconds.
constexpr float kToastFade = 0.3f;

struct DeviceState {
    std::string sFixedDate;
    std::string sLastUrl;
    int iLastVibration = 0;
    bool bAwake = false;
    std::string sToast;
    float fToastEnd = -1;  // real time
};

// Built on first use and kept until the process ends, so it outlives any one engine; that is why
// AttachOverlay has to clear the toast.
DeviceState& State() {
    static DeviceState s;
    return s;
}

// A page the game ships: a relative address inside its files ("policy/privacy.html"), with
// no scheme and no way out of them.
bool IsShippedPage(const std::string& s) {
    if (s.empty() || s.front() == '/' || s.find(':') != std::string::npos ||
        s.find('\\') != std::string::npos)
        return false;
    // Compared part by part, not as text: "a..b.html" passes, "policy/../x.html" does not.
    for (const auto& part : std::filesystem::path(s))
        if (part == "..")
            return false;
    return true;
}

#ifndef __EMSCRIPTEN__
// A file's address for the system browser: every byte outside the plain ones escaped.
std::string FileAddress(const std::filesystem::path& file) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned, so bytes from 0x80 up stay valid for isalnum and index kHex correctly. A space
    // (0x20) becomes "%20"; slashes stay, as they separate folders.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c))
            url += char(c);
        else
            url += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return url;
}
#endif

// An empty string fails here, so SetFixedDate tests for it first to let "" clear the date.
bool IsEightDigits(const std::string& s) {
    return s.size() == 8 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

std::string Device::LocalDate() {
    if (!State().sFixedDate.empty())
        return State().sFixedDate;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &local);
    return buf;
}

void Device::SetFixedDate(const std::string& sDate) {
    if (!sDate.empty() && !IsEightDigits(sDate)) {
        Log::Error("Device: fixed date '" + sDate + "' is not yyyyMMdd");
        return;
    }
    State().sFixedDate = sDate;
}

void Device::OpenURL(const std::string& sUrl) {
    std::string url = sUrl;
    if (IsShippedPage(sUrl)) {
#ifndef __EMSCRIPTEN__
        // The page is one of the game's files; in a browser its address is relative to the
        // game's own page as it stands.
        std::error_code ec;
        // Made absolute because a file address cannot depend on the working folder.
        const std::filesystem::path file =
            std::filesystem::absolute(std::filesystem::path(Resources::AssetFolder()) / sUrl, ec);
        if (ec || !std::filesystem::is_regular_file(file, ec)) {
            Log::Error("Device: the game's page '" + sUrl + "' is missing from its files");
            return;
        }
        url = FileAddress(file.lexically_normal());
#endif
    } else if (!sUrl.starts_with("https://") && !sUrl.starts_with("http://")) {
        Log::Error("Device: not opening '" + sUrl + "', only web pages are opened");
        return;
    }
    State().sLastUrl = url;
    Engine* e = Engine::CurrentOrNull();
    if (!e || e->headless())
        return;
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Error("Device: cannot open " + url + " (" + SDL_GetError() + ")");
}

const std::string& Device::LastOpenedURL() {
    return State().sLastUrl;
}

void Device::Vibrate(int iMilliseconds) {
    State().iLastVibration = iMilliseconds;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (typeof navigator.vibrate == 'function')
                navigator.vibrate($0);
        },
        iMilliseconds);
#endif
}

int Device::LastVibration() {
    return State().iLastVibration;
}

void Device::KeepAwake(bool bAwake) {
    // The flag starts false, so a first call with false does nothing.
    if (State().bAwake == bAwake)
        return;
    State().bAwake = bAwake;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.keepAwake)
                Module.keepAwake($0 != 0);
        },
        bAwake);
#endif
}

bool Device::KeptAwake() {
    return State().bAwake;
}

void Device::Quit() {
    // Without a current engine the request is dropped, not kept for a later one.
    if (Engine* e = Engine::CurrentOrNull())
        e->quitRequested = true;
}

void Device::ShowToast(const std::string& sText) {
    State().sToast = sText;
    // Each call restarts the full time: shown at 10.0, the toast ends at 12.0 and starts to fade
    // at 11.7.
    State().fToastEnd = Time::realTime + kToastSeconds;
}

const std::string& Device::LastToast() {
    return State().sToast;
}

bool Device::IsToastVisible() {
    return Time::realTime < State().fToastEnd;
}

void Device::AttachOverlay(RenderSystem& renderSystem) {
    State().sToast.clear();
    State().fToastEnd = -1;
    renderSystem.AddOverlay(&Device::DrawToast);
}

void Device::DrawToast(DrawContext& ctx) {
    if (!IsToastVisible() || State().sToast.empty())
        return;
    const float left = State().fToastEnd - Time::realTime;
    // With 1 s left the ratio is above 3 and is held at 1; with 0.15 s left it is 0.5.
    const float alpha = std::clamp(left / kToastFade, 0.f, 1.f);
    // Sized from the reference screen's height so it reads the same in any window.
    const Vec2 screen = ctx.view().screenSize;
    const float scale = screen.y / static_cast<float>(Screen::kReferenceHeight);
    Rect box{screen.x * 0.1f, screen.y * 0.18f, screen.x * 0.8f, 76 * scale};
    TextStyle style;
    style.iPixelSize = std::max(10, static_cast<int>(28 * scale));
    style.color = Color(1, 1, 1, alpha);
    style.alignment = TextAlign::MiddleCenter;
    // Even lines: a notice that wraps leaves no word alone on its last line.
    style.bBalance = true;
    if (Text::readingScale > 1) {
        // Larger text: the box grows down to hold the larger lines with the same margins.
        const int set = style.iPixelSize;
        style.iPixelSize = static_cast<int>(std::lround(set * Text::readingScale));
        const TextCache::Size lines =
            ctx.texts().Measure(State().sToast, style, static_cast<int>(box.width));
        // The margins are what the plain box leaves around two lines of the unscaled size. At
        // scale 1 that is 76 - 56 = 20, so lines measuring 100 need a box of 120.
        const float grown = lines.iHeight + (box.height - set * 2.f);
        // Lowering y by exactly what the height gains keeps the y + height edge in place; text
        // that still fits changes neither.
        box.y -= std::max(0.f, grown - box.height);
        box.height = std::max(box.height, grown);
    }
    ctx.DrawQuadScreen(Quad::FromRect(box.x, box.y, box.width, box.height),
                       Color(0.1f, 0.1f, 0.12f, 0.82f * alpha));
    ctx.DrawText(State().sToast, box, style);
}
