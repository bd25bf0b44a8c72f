#pragma once
#include <memory>

#include "platform/core/Assert.h"

// Base of everything a scene owns (objects and components). Its life token lets handles
// read null once the object is gone, so no field ever dangles.
class Object {
public:
    struct LifeToken {
        Object* target;
    };

    Object() : m_life(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_life->target = nullptr; }

    const std::shared_ptr<LifeToken>& Life() const { return m_life; }

private:
    std::shared_ptr<LifeToken> m_life;
};

// A handle to a scene object or component; reads null once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p)
            m_token = static_cast<const Object*>(p)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        return m_token && m_token->target ? static_cast<T*>(m_token->target) : nullptr;
    }
    T* operator->() const {
        CK_ASSERT(get(), "a handle is used after its target was destroyed, or before it was set");
        return get();
    }
    T& operator*() const {
        CK_ASSERT(get(), "a handle is used after its target was destroyed, or before it was set");
        return *get();
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { m_token.reset(); }

private:
    std::shared_ptr<Object::LifeToken> m_token;
};
