#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/MethodTable.h"
#include "platform/core/Sequence.h"

class Collider;
struct Contact;

// The base of every game class: per-frame and per-step hooks, contact reports, delayed calls
// and messages by operation name, and timed sequences.
class Behaviour : public Component {
public:
    static const MethodTable& StaticMethods();
    virtual const MethodTable& Methods() const { return StaticMethods(); }
    const char* TypeName() const override { return "Behaviour"; }
    Behaviour* AsBehaviour() override { return this; }

    // Calls the named operation after fSeconds of scaled time.
    void CallLater(const std::string& sMethod, float fSeconds);
    // Calls one of this behaviour's own operations after fSeconds of scaled time: code calling
    // code, which the compiler checks (CancelCallLater() drops it too).
    template <class C>
    void CallLater(void (C::*method)(), float fSeconds) {
        static_assert(std::is_base_of_v<Behaviour, C>);
        ScheduleOwnCall([method](Behaviour& b) { (static_cast<C&>(b).*method)(); }, fSeconds);
    }
    void CancelCallLater();
    void CancelCallLater(const std::string& sMethod);
    bool IsCallPending(const std::string& sMethod) const;
    // Calls the named operation on every behaviour of this object.
    void Call(const std::string& sMethod);
    // Calls the named operation on this behaviour now; false (and an error line) if unknown.
    bool CallByName(const std::string& sMethod);

    SequenceHandle RunSequence(Sequence seq);
    void StopSequence(SequenceHandle c);
    void StopSequences();

    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnAreaEnter(Collider&) {}
    virtual void OnAreaExit(Collider&) {}

protected:
    virtual void Start() {}

private:
    friend class Engine;
    friend class ContactDispatcher;
    // The hooks the engine calls on every running behaviour each frame or step, and the
    // reports sent every step while a pair touches. Most classes override one or none; a
    // default, once it runs, marks its hook unused so it is not called again. They are private
    // so an override cannot call them (that would mark the override unused); an override
    // calls its own base class's override instead.
    enum Hook : uint8_t {
        kUpdate = 1,
        kStepUpdate = 2,
        kAfterUpdate = 4,
        kContactStay = 8,
        kAreaStay = 16
    };
    virtual void Update() { m_uUnusedHooks |= kUpdate; }
    virtual void StepUpdate() { m_uUnusedHooks |= kStepUpdate; }
    virtual void AfterUpdate() { m_uUnusedHooks |= kAfterUpdate; }
    virtual void OnContactStay(const Contact&) { m_uUnusedHooks |= kContactStay; }
    virtual void OnAreaStay(Collider&) { m_uUnusedHooks |= kAreaStay; }

    void ScheduleOwnCall(std::function<void(Behaviour&)> call, float fSeconds);

    bool m_bStarted = false;
    uint8_t m_uUnusedHooks = 0;
    unsigned long long m_uOrder = 0;  // creation order among behaviours
};
