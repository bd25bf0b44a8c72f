#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// Base of every scene manager: one live instance per class, reachable through Instance().
// A second one logs and loses its component (not its object) as soon as it wakes.
template <class T>
class SingletonBehaviour : public Behaviour {
public:
    static T* Instance() { return s_instance.get(); }

protected:
    void OnCreate() override {
        if (T* existing = s_instance.get(); existing && existing != this) {
            Log::Line("Multiple instances of " + std::string(TypeName()) + " are not allowed");
            Destroy(this);
            return;
        }
        s_instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (s_instance.get() == this)
            s_instance.reset();
    }

private:
    static inline Ref<T> s_instance;
};
