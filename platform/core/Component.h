#pragma once
#include "platform/core/Object.h"

class Behaviour;
class Node;
class Transform;

// Anything attached to a scene object. Lifecycle hooks run as the object is built, enabled,
// disabled and destroyed; the engine drives them.
class Component : public Object {
public:
    ~Component() override = default;

    Node& node() const { return *m_pOwner; }
    Transform& transform() const;

    bool enabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled);
    bool IsRunning() const;
    // True once Destroy was called on it or its object, until it is removed. Inline (in
    // Node.h, which sees the object) since every walk over live components asks it.
    inline bool IsDestroying() const;

    virtual const char* TypeName() const { return "Component"; }
    // This component as a behaviour, or null: cheaper than a cast where reports go out.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* FindInChildren(bool bIncludeInactive = false) const;
    template <class T>
    T* FindInParents() const;

protected:
    Component() = default;
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroy() {}
    // Once, just before the memory goes, while every object removed with it is still alive
    // (also for components that never woke). Services release what they hold here.
    virtual void OnRemove() {}

private:
    friend class Engine;
    friend class Node;
    Node* m_pOwner = nullptr;
    bool m_bEnabled = true;
    bool m_bCreated = false;
    bool m_bActivated = false;  // OnActivate ran without a matching OnDeactivate yet
    bool m_bDestroyPending = false;
};
