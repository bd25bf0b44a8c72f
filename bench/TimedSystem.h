#pragma once
// Runs another engine system and adds up the processor time of this thread spent in it, so a
// benchmark can report a helper's cost (the autoplayer's reading of the screen) apart.
#include <ctime>
#include <memory>

#include "platform/core/EngineSystem.h"

class TimedSystem : public EngineSystem {
public:
    explicit TimedSystem(std::unique_ptr<EngineSystem> inner) : m_inner(std::move(inner)) {}

    double seconds() const { return m_seconds; }

    void OnPollInput() override {
        Timed([&] { m_inner->OnPollInput(); });
    }
    void OnDispatchInput() override {
        Timed([&] { m_inner->OnDispatchInput(); });
    }
    void OnPhysicsStep(float fDt) override {
        Timed([&] { m_inner->OnPhysicsStep(fDt); });
    }
    void OnTweens() override {
        Timed([&] { m_inner->OnTweens(); });
    }
    void OnAnimate() override {
        Timed([&] { m_inner->OnAnimate(); });
    }
    void OnRender() override {
        Timed([&] { m_inner->OnRender(); });
    }
    void OnSceneLoaded() override {
        Timed([&] { m_inner->OnSceneLoaded(); });
    }

    static double ThreadSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

private:
    template <class F>
    void Timed(F f) {
        const double t0 = ThreadSeconds();
        f();
        m_seconds += ThreadSeconds() - t0;
    }

    std::unique_ptr<EngineSystem> m_inner;
    double m_seconds = 0;
};
