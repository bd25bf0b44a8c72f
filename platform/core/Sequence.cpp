#include "platform/core/Sequence.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/Time.h"

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    SequenceRunner::Record* rec = SequenceRunner::Current();
    auto cont = h.promise().continuation;
    if (cont && !h.promise().bFailed) {
        if (rec)
            rec->leaf = cont;
        return cont;
    }
    if (rec)
        rec->bDone = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    bFailed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Sequence stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("Sequence stopped by an unknown error");
    }
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> parent) noexcept {
    m_h.promise().continuation = parent;
    if (SequenceRunner::Record* rec = SequenceRunner::Current())
        rec->leaf = m_h;
    return m_h;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    SequenceRunner::SetCurrentWait(h, *this);
}
