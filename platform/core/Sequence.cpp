/*
 * Connects coroutine suspension points to the runner's current record. Awaiting a sequence stores
 * the parent as its continuation and names the child as next to run; at the child's end the final
 * awaiter names the parent again.
 */
#include "platform/core/Sequence.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/Time.h"

void Sequence::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    SequenceRunner::Record* rec = SequenceRunner::Current();
    if (!rec)
        return;
    auto cont = h.promise().continuation;
    // A failed child ends the whole record, so the sequences awaiting it don't resume past their
    // co_await.
    if (cont && !h.promise().bFailed)
        SequenceRunner::HandOver(*rec, cont);
    else
        rec->bDone = true;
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

void Sequence::await_suspend(coro::coroutine_handle<> parent) noexcept {
    m_h.promise().continuation = parent;
    if (SequenceRunner::Record* rec = SequenceRunner::Current())
        SequenceRunner::HandOver(*rec, m_h);
}

void WaitAwaiter::await_suspend(coro::coroutine_handle<> h) {
    SequenceRunner::SetCurrentWait(h, *this);
}
