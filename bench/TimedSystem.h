#pragma once
// Runs another engine system and adds up the processor time of this thread spent in it, so a
// benchmark can report a helper's cost (the autoplayer's reading of the screen) apart.
// Only the hooks the inner system works in are timed: a reading of this thread's clock is a
// system call of about 0.4 us, a good part of a headless frame, and the share of it outside
// the timed span would be counted as the game's own time.
#include <cstdint>
#include <ctime>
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

    static double ThreadSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

private:
    template <class F>
    void Timed(Hook hook, F f) {
        if (!(m_uHooks & hook)) {
            f();
            return;
        }
        const double t0 = ThreadSeconds();
        f();
        m_seconds += ThreadSeconds() - t0;
    }

    std::unique_ptr<EngineSystem> m_inner;
    uint32_t m_uHooks;
    double m_seconds = 0;
};
