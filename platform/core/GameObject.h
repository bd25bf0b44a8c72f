/*
 * Holds a scene object's identity, active flag and components, and finds components by type on the
 * object, down its children or up its parents. Components enter through AddComponent, which hands
 * them to Attach; from then on the object owns them and callers hold plain pointers. Downward
 * searches follow the transform tree and skip inactive branches unless asked not to. The Component
 * lookups at the end forward to the owning object.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// A scene object: name, tag, active flag, a transform and the components it owns.
class GameObject : public Object {
public:
    // Creates an object in the running engine's scene, under pParent when given.
    static GameObject* Create(const std::string& sName, Transform* pParent = nullptr);
    // Active objects with the tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& sTag);
    // First object of the tag search, or null when it finds none.
    static GameObject* FindWithTag(const std::string& sTag);
    static GameObject* Find(const std::string& sName);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool activeSelf() const { return m_bActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool bActive);
    bool CompareTag(const std::string& sTag) const { return tag == sTag; }
    bool IsDestroying() const { return m_bDestroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The raw pointer is taken before the move empties c. By the time it is returned, Attach
        // has set the owner and notified the engine.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // The first match in attachment order wins. dynamic_cast lets T be a base class or
        // interface as well as the exact type.
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool bIncludeInactive = false) const {
        // An inactive object ends the search for its whole branch, since nothing below it can be
        // active either.
        if (!bIncludeInactive && !activeInHierarchy())
            return nullptr;
        // Depth first: this object is tried before its children, and one child's whole subtree
        // before the next child.
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* c : transform.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(bIncludeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool bIncludeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, bIncludeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object, not its parent, and ignores active flags, unlike the downward
        // searches.
        for (const Transform* t = &transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Calls the named operation on every behaviour here; an error line when none has it.
    void SendMessage(const std::string& sMethod);

private:
    friend class Engine;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    // Appends to the caller's vector so the recursion builds one list, with each object's
    // components ahead of its children's.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool bIncludeInactive) const {
        if (!bIncludeInactive && !activeInHierarchy())
            return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* ch : transform.children())
            ch->gameObject().CollectInChildren(out, bIncludeInactive);
    }

    // Growing the vector moves only the unique_ptrs, so component addresses handed out earlier
    // stay valid.
    std::vector<std::unique_ptr<Component>> m_components;
    // This object's own switch; parents are taken into account only in activeInHierarchy.
    bool m_bActiveSelf = true;
    bool m_bDestroyPending = false;
    bool m_bDontDestroyOnLoad = false;
    unsigned long long m_serial = 0;  // creation order
};

template <class T>
T* Component::GetComponent() const {
    // m_pOwner is assigned in Attach, after the component's constructor has finished, so these
    // three forwards must not be called from a constructor.
    return m_pOwner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool bIncludeInactive) const {
    return m_pOwner->GetComponentInChildren<T>(bIncludeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_pOwner->GetComponentInParent<T>();
}
