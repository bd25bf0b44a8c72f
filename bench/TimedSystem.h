#pragma once
// Runs another engine system and adds up the time spent in it on the monotonic clock, so a
// benchmark can report a helper's cost (the autoplayer's reading of the screen) apart.
// Only the hooks the inner system works in are timed. The monotonic clock is read without a
// system call (tens of nanoseconds, against a microsecond for a thread's processor clock, a
// tenth of a headless frame).
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"

class TimedSystem : public EngineSystem {
public:
    enum Hook : uint32_t {
        kPollInput = 1u << 0,
        kDispatchInput = 1u << 1,
        kPhysicsStep = 1u << 2,
        kTweens = 1u << 3,
        kAnimate = 1u << 4,
        kRender = 1u << 5,
        kSceneLoaded = 1u << 6,
    };

    // uHooks: the Hook bits of the hooks the inner system overrides.
    TimedSystem(std::unique_ptr<EngineSystem> inner, uint32_t uHooks)
        : m_inner(std::move(inner)), m_uHooks(uHooks) {}

    double seconds() const { return m_seconds; }

    void OnPollInput() override {
        Timed(kPollInput, [&] { m_inner->OnPollInput(); });
    }
    void OnDispatchInput() override {
        Timed(kDispatchInput, [&] { m_inner->OnDispatchInput(); });
    }
    void OnPhysicsStep(float fDt) override {
        Timed(kPhysicsStep, [&] { m_inner->OnPhysicsStep(fDt); });
    }
    void OnTweens() override {
        Timed(kTweens, [&] { m_inner->OnTweens(); });
    }
    void OnAnimate() override {
        Timed(kAnimate, [&] { m_inner->OnAnimate(); });
    }
    void OnRender() override {
        Timed(kRender, [&] { m_inner->OnRender(); });
    }
    void OnSceneLoaded() override {
        Timed(kSceneLoaded, [&] { m_inner->OnSceneLoaded(); });
    }

    // Seconds on the monotonic clock.
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    template <class F>
    void Timed(Hook hook, F f) {
        if (!(m_uHooks & hook)) {
            f();
            return;
        }
        const double t0 = Now();
        f();
        m_seconds += Now() - t0;
    }

    std::unique_ptr<EngineSystem> m_inner;
    uint32_t m_uHooks;
    double m_seconds = 0;
};
