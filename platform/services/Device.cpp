/*
 * Answers small system requests through static functions that share one process-wide state: a
 * fixed date, the last address opened, and the toast's text and end time. ShowToast only records a
 * text and its deadline. DrawToast paints it, and gets called once AttachOverlay has handed it to
 * the render system.
 */
#include "platform/services/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderSystem.h"

namespace {
// The toast fades out over its last this many seconds.
constexpr float kToastFade = 0.3f;

struct DeviceState {
    std::string sFixedDate;
    std::string sLastUrl;
    std::string sToast;
    float fToastEnd = -1;  // real time
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// Checks the form only, so 20261399 passes. The unsigned char matters: isdigit is undefined for
// negative values.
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
    if (!sUrl.starts_with("https://") && !sUrl.starts_with("http://")) {
        Log::Error("Device: not opening '" + sUrl + "', only web pages are opened");
        return;
    }
    // Remembered before the engine check, so LastOpenedURL also answers without an engine, in
    // headless runs and when SDL fails.
    State().sLastUrl = sUrl;
    Engine* e = Engine::CurrentOrNull();
    if (!e || e->headless())
        return;
    if (SDL_OpenURL(sUrl.c_str()) != 0)
        Log::Error("Device: cannot open " + sUrl + " (" + SDL_GetError() + ")");
}

const std::string& Device::LastOpenedURL() {
    return State().sLastUrl;
}

void Device::Quit() {
    if (Engine* e = Engine::CurrentOrNull())
        e->quitRequested = true;
}

void Device::ShowToast(const std::string& sText) {
    State().sToast = sText;
    // Each call restarts the clock: a toast shown at real time 10 ends at 12, even if another was
    // still showing.
    State().fToastEnd = Time::realTime + kToastSeconds;
}

const std::string& Device::LastToast() {
    return State().sToast;
}

bool Device::IsToastVisible() {
    return Time::realTime < State().fToastEnd;
}

void Device::AttachOverlay(RenderSystem& renderSystem) {
    // The state outlives an engine, so an old toast would otherwise show up in the new one.
    State().sToast.clear();
    State().fToastEnd = -1;
    renderSystem.AddOverlay(&Device::DrawToast);
}

void Device::DrawToast(DrawContext& ctx) {
    if (!IsToastVisible() || State().sToast.empty())
        return;
    const float left = State().fToastEnd - Time::realTime;
    // With 1.5 s left the ratio is 5, clamped to full opacity; with 0.15 s left it is 0.5.
    const float alpha = std::clamp(left / kToastFade, 0.f, 1.f);
    // Sized from the reference screen's height so it reads the same in any window.
    const Vec2 screen = ctx.view().screenSize;
    const float scale = screen.y / static_cast<float>(Screen::kReferenceHeight);
    const Rect box{screen.x * 0.1f, screen.y * 0.18f, screen.x * 0.8f, 76 * scale};
    ctx.DrawQuadScreen(Quad::FromRect(box.x, box.y, box.width, box.height),
                       Color(0.1f, 0.1f, 0.12f, 0.82f * alpha));
    TextStyle style;
    // Small windows stop shrinking the text: at scale 0.3, 28 becomes 8 and is raised to 10.
    style.iPixelSize = std::max(10, static_cast<int>(28 * scale));
    style.color = Color(1, 1, 1, alpha);
    style.alignment = TextAlign::MiddleCenter;
    ctx.DrawText(State().sToast, box, style);
}
