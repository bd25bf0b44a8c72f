#include "platform/core/Behaviour.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

const MethodTable& Behaviour::StaticMethods() {
    static const MethodTable table(nullptr, {});
    return table;
}

void Behaviour::Invoke(const std::string& sMethod, float fSeconds) {
    MethodTable::Call call = Methods().Find(sMethod);
    if (!call) {
        Debug::LogError("Trying to Invoke method: " + std::string(TypeName()) + "." + sMethod +
                        " couldn't be called.");
        return;
    }
    Engine::Current().ScheduleInvoke(*this, sMethod, call, fSeconds);
}

void Behaviour::CancelInvoke() {
    Engine::Current().CancelInvokes(*this, nullptr);
}
void Behaviour::CancelInvoke(const std::string& sMethod) {
    Engine::Current().CancelInvokes(*this, &sMethod);
}
bool Behaviour::IsInvoking(const std::string& sMethod) const {
    return Engine::Current().IsInvoking(*this, sMethod);
}

void Behaviour::SendMessage(const std::string& sMethod) {
    gameObject().SendMessage(sMethod);
}

bool Behaviour::CallByName(const std::string& sMethod) {
    MethodTable::Call call = Methods().Find(sMethod);
    if (!call) {
        Debug::LogError(std::string(TypeName()) + " has no operation named " + sMethod);
        return false;
    }
    call(*this);
    return true;
}

Coroutine Behaviour::StartCoroutine(Sequence seq) {
    return Engine::Current().Sequences().Start(*this, std::move(seq));
}
void Behaviour::StopCoroutine(Coroutine c) {
    Engine::Current().Sequences().Stop(c);
}
void Behaviour::StopAllCoroutines() {
    Engine::Current().Sequences().StopAll(*this);
}
