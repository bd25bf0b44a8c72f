/*
 * Drives sequences as heap records, each holding the outermost coroutine (top) and the one to
 * resume next (leaf). Start runs a sequence up to its first wait, which SetCurrentWait writes into
 * the record; ResumeFrame and ResumeFixed later test that wait and call Resume. Stopping only sets
 * a flag, and Sweep frees the coroutines afterwards. The static s_pCurrent tells awaiters which
 * record is running.
 */
#include "platform/core/SequenceRunner.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

SequenceRunner::~SequenceRunner() {
    for (auto& r : m_records)
        if (r->top)
            r->top.destroy();
}

SequenceRunner::Record* SequenceRunner::Current() {
    return s_pCurrent;
}

void SequenceRunner::HandOver(Record& r, coro::coroutine_handle<> next) {
    r.leaf = next;
    r.bHandedOver = true;
}

void SequenceRunner::SetCurrentWait(coro::coroutine_handle<> h, WaitAwaiter& w) {
    Record* r = s_pCurrent;
    if (!r) {
        Log::Error("A wait was awaited outside a running sequence");
        return;
    }
    r->leaf = h;
    r->kind = w.kind;
    r->frame = Time::frame;
    r->pred = std::move(w.pred);
    // Due times are absolute: WaitSeconds(0.5f) begun at time 2 is due at 2.5.
    if (w.kind == WaitKind::Seconds)
        r->due = static_cast<double>(Time::time) + w.fSeconds;
    else if (w.kind == WaitKind::RealSeconds)
        r->due = static_cast<double>(Time::realTime) + w.fSeconds;
}

SequenceHandle SequenceRunner::Start(Behaviour& owner, Sequence seq) {
    Sequence::Handle h = seq.Release();
    if (!h)
        return {};
    if (!owner.node().activeInTree()) {
        h.destroy();
        Log::Error(std::string("SequenceHandle couldn't be started because the game object '") +
                   owner.node().name + "' is inactive");
        return {};
    }
    auto rec = std::make_unique<Record>();
    rec->id = m_nextId++;
    rec->pOwner = &owner;
    rec->owner = &owner;
    rec->top = h;
    rec->leaf = h;
    Record& r = *rec;
    // The record lives on the heap, so r stays valid when the sequence starts others and the
    // vector grows.
    m_records.push_back(std::move(rec));
    Resume(r);
    return {r.id};
}

// Saves and restores the current record because a running sequence may start another, which nests
// a Resume. Hand-overs loop here: the awaited child becomes leaf and runs, then the parent is leaf
// again, without the call stack growing.
void SequenceRunner::Resume(Record& r) {
    Record* prev = s_pCurrent;
    s_pCurrent = &r;
    r.kind = WaitKind::None;
    r.pred = nullptr;
    do {
        r.bHandedOver = false;
        r.leaf.resume();
    } while (r.bHandedOver && !r.bDone && !r.top.done());
    if (r.top.done())
        r.bDone = true;
    s_pCurrent = prev;
}

void SequenceRunner::Stop(SequenceHandle c) {
    for (auto& r : m_records)
        if (r->id == c.id)
            r->bStopped = true;
}

void SequenceRunner::StopAll(const Behaviour& owner) {
    for (auto& r : m_records)
        if (r->pOwner == &owner)
            r->bStopped = true;
}

void SequenceRunner::PurgeDestroying() {
    for (auto& r : m_records)
        if (Behaviour* b = r->owner.get(); b && b->IsDestroying()) {
            r->bStopped = true;
            // Clears the raw pointer so that StopAll can't match this record to a later behaviour
            // at the same address.
            r->pOwner = nullptr;
        }
    Sweep();
}

// An inactive owner pauses its sequences without ending them; time waits keep their due time
// meanwhile.
bool SequenceRunner::Runnable(const Record& r) const {
    if (r.bDone || r.bStopped)
        return false;
    Behaviour* b = r.owner.get();
    return b && !b->IsDestroying() && b->node().activeInTree();
}

void SequenceRunner::ResumeFrame(int frame, double scaledTime, double realTime) {
    // Sequences started during the loop land past n and have already run to their first wait, so
    // they are first tested on the next call.
    size_t n = m_records.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *m_records[i];
        if (!Runnable(r))
            continue;
        bool go = false;
        switch (r.kind) {
            case WaitKind::NextFrame:
                go = frame > r.frame;
                break;
            case WaitKind::Seconds:
                go = scaledTime >= r.due;
                break;
            case WaitKind::RealSeconds:
                go = realTime >= r.due;
                break;
            case WaitKind::Until:
                go = !r.pred || r.pred();
                break;
            case WaitKind::While:
                go = !r.pred || !r.pred();
                break;
            case WaitKind::None:
            case WaitKind::StepUpdate:
                break;
        }
        if (go)
            Resume(r);
    }
    Sweep();
}

void SequenceRunner::ResumeFixed() {
    size_t n = m_records.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *m_records[i];
        if (Runnable(r) && r.kind == WaitKind::StepUpdate)
            Resume(r);
    }
    Sweep();
}

void SequenceRunner::Sweep() {
    auto dead = [](const std::unique_ptr<Record>& r) {
        bool gone = r->bDone || r->bStopped || !r->owner.get();
        return gone && r.get() != s_pCurrent;
    };
    // The record holds a bare handle, so erasing it alone would leak the coroutine. Destroying top
    // also frees the nested sequences held in its frame.
    for (auto& r : m_records)
        if (dead(r) && r->top) {
            r->top.destroy();
            r->top = {};
        }
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(), dead), m_records.end());
}
