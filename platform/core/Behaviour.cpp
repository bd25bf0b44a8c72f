#include "platform/core/Behaviour.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

const MethodTable& Behaviour::StaticMethods() {
    static const MethodTable table(nullptr, {});
    return table;
}

void Behaviour::CallLater(const std::string& sMethod, float fSeconds) {
    // Looked up now, so an unknown name is logged when scheduling and nothing is queued.
    MethodTable::Call call = Methods().Find(sMethod);
    if (!call) {
        Log::Error("Trying to call later method: " + std::string(TypeName()) + "." + sMethod +
                   " couldn't be called.");
        return;
    }
    Engine::Current().ScheduleCall(*this, sMethod, call, fSeconds);
}

void Behaviour::ScheduleOwnCall(std::function<void(Behaviour&)> call, float fSeconds) {
    Engine::Current().ScheduleCall(*this, "", std::move(call), fSeconds);
}

void Behaviour::CancelCallLater() {
    // A null name singles out no method, unlike the overload below.
    Engine::Current().CancelCalls(*this, nullptr);
}
void Behaviour::CancelCallLater(const std::string& sMethod) {
    Engine::Current().CancelCalls(*this, &sMethod);
}
bool Behaviour::IsCallPending(const std::string& sMethod) const {
    return Engine::Current().IsCallPending(*this, sMethod);
}

void Behaviour::Call(const std::string& sMethod) {
    node().Call(sMethod);
}

// Runs the method on this object alone, where Call hands the name to the node.
bool Behaviour::CallByName(const std::string& sMethod) {
    MethodTable::Call call = Methods().Find(sMethod);
    if (!call) {
        Log::Error(std::string(TypeName()) + " has no operation named " + sMethod);
        return false;
    }
    call(*this);
    return true;
}

SequenceHandle Behaviour::RunSequence(Sequence seq) {
    return Engine::Current().Sequences().Start(*this, std::move(seq));
}
void Behaviour::StopSequence(SequenceHandle c) {
    Engine::Current().Sequences().Stop(c);
}
void Behaviour::StopSequences() {
    Engine::Current().Sequences().StopAll(*this);
}
