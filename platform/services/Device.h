#pragma once
#include <string>

class DrawContext;
class RenderSystem;

// The phone-like services the game asks of the system: the local date, the browser, quitting
// and a short notice over everything (a toast).
class Device {
public:
    // Seconds a toast stays on screen, on real time.
    static constexpr float kToastSeconds = 2.f;

    // Today's local date as "yyyyMMdd", or the fixed date when one is set.
    static std::string LocalDate();
    // Fixes the date LocalDate answers (tests, and checking the daily rules); "" clears it.
    // Anything but eight digits logs an error and changes nothing.
    static void SetFixedDate(const std::string& sDate);

    // Opens an http or https page, or a page the game ships (a relative address inside its
    // files, opened from them), in the system browser (never through a shell). Headless runs
    // only remember the address opened. Other addresses, and a shipped page that is missing,
    // log an error.
    static void OpenURL(const std::string& sUrl);
    static const std::string& LastOpenedURL();

    // A short buzz of the device, where it has a vibration motor the game may use (a phone's
    // browser); elsewhere nothing. The last length asked for is kept (tests).
    static void Vibrate(int iMilliseconds);
    static int LastVibration();

    // Keeps the screen from dimming while a match runs (a phone's browser: the page asks for a
    // wake lock); false lets it dim again. Only a change reaches the page.
    static void KeepAwake(bool bAwake);
    static bool KeptAwake();

    // Asks the running engine to end after this frame.
    static void Quit();

    // Shows a one-line notice near the bottom of the screen for kToastSeconds; a new one
    // replaces the one showing.
    static void ShowToast(const std::string& sText);
    static const std::string& LastToast();
    static bool IsToastVisible();

    // Draws the toast over every frame of the render system (done once per engine; forgets
    // the previous engine's toast).
    static void AttachOverlay(RenderSystem& renderSystem);

private:
    static void DrawToast(DrawContext& ctx);
};
