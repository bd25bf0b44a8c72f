#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

class Behaviour;

// Keeps every running sequence and resumes each when its wait is over.
class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    SequenceHandle Start(Behaviour& owner, Sequence seq);
    void Stop(SequenceHandle c);
    void StopAll(const Behaviour& owner);
    // Frees the sequences of behaviours marked for destruction, before their memory goes.
    void PurgeDestroying();
    // Resumes sequences waiting for frames, time or conditions (after the frame updates).
    void ResumeFrame(int frame, double scaledTime, double realTime);
    // Resumes sequences waiting for the physics step.
    void ResumeFixed();
    size_t Count() const { return m_records.size(); }

    struct Record {
        unsigned long long id = 0;
        Behaviour* pOwner = nullptr;
        Ref<Behaviour> owner;
        Sequence::Handle top;
        coro::coroutine_handle<> leaf;
        WaitKind kind = WaitKind::None;
        double due = 0;
        int frame = 0;  // frame in which the wait began
        std::function<bool()> pred;
        bool bDone = false;
        bool bStopped = false;
        bool bHandedOver = false;  // the running coroutine named the next one in leaf
    };
    static Record* Current();
    static void SetCurrentWait(coro::coroutine_handle<> h, WaitAwaiter& w);
    // A nested sequence starting or finishing: the running coroutine suspends and the runner
    // resumes next.
    static void HandOver(Record& r, coro::coroutine_handle<> next);

private:
    void Resume(Record& r);
    void Sweep();
    bool Runnable(const Record& r) const;
    std::vector<std::unique_ptr<Record>> m_records;
    unsigned long long m_nextId = 1;
    int m_iFrame = 0;
    double m_scaledTime = 0, m_realTime = 0;
    static inline Record* s_pCurrent = nullptr;
    static inline SequenceRunner* s_pRunning = nullptr;
};
