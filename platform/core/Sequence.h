#pragma once
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

// Timed sequences as C++20 coroutines. A behaviour starts one with RunSequence; it runs at
// once up to its first wait, then resumes from the engine loop:
//   Sequence Blink() { co_await WaitSeconds(0.5f); ...; co_await Other(); }

class SequenceRunner;

class Sequence {
public:
    struct promise_type {
        coro::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
        bool bFailed = false;

        Sequence get_return_object() {
            return Sequence{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_h(h) {}
    Sequence(Sequence&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (m_h)
                m_h.destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (m_h)
            m_h.destroy();
    }

    // Awaiting a nested sequence runs it at once and resumes when it has finished. The hand
    // over goes through the runner, never by one coroutine resuming another, so no chain of
    // nested sequences needs tail calls.
    bool await_ready() const noexcept { return !m_h || m_h.done(); }
    void await_suspend(coro::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(m_h, {}); }

private:
    Handle m_h;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, StepUpdate };

// The wait that suspends a sequence; the runner resumes it when the wait is over.
struct WaitAwaiter {
    WaitKind kind;
    float fSeconds = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter WaitSeconds(float s) {
    return {WaitKind::Seconds, s, {}};
}
inline WaitAwaiter WaitRealSeconds(float s) {
    return {WaitKind::RealSeconds, s, {}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {WaitKind::While, 0, std::move(pred)};
}
inline WaitAwaiter NextStep() {
    return {WaitKind::StepUpdate, 0, {}};
}

// Identifies one started sequence, for StopSequence.
struct SequenceHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};
