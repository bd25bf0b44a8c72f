#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeMatch.h"

// A scene object: name, tag, active flag, a transform and the components it owns.
class Node : public Object {
public:
    // Creates an object in the running engine's scene, under pParent when given.
    static Node* Create(const std::string& sName, Transform* pParent = nullptr);
    // Active objects with the tag.
    static std::vector<Node*> FindTagged(std::string_view sTag);
    static Node* FindFirstTagged(std::string_view sTag);
    static Node* Find(const std::string& sName);

    static constexpr std::string_view kUntagged = "Untagged";

    ~Node() override;

    std::string name;
    std::string tag{kUntagged};
    Transform transform{*this};

    bool active() const { return m_bActive; }
    // Active, and so is every parent. Kept up to date by SetActive and SetParent, since the
    // engine asks it of every behaviour several times a frame.
    bool activeInTree() const { return m_bActiveInTree; }
    void SetActive(bool bActive);
    bool HasTag(std::string_view sTag) const { return tag == sTag; }
    bool IsDestroying() const { return m_bDestroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = TypeMatch<T>::Cast(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls f with each component of type T, in order, building no list.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : m_components)
            if (auto* t = TypeMatch<T>::Cast(c.get()))
                f(t);
    }
    template <class T>
    T* FindInChildren(bool bIncludeInactive = false) const {
        if (!bIncludeInactive && !activeInTree())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* c : transform.children())
            if (T* t = c->node().FindInChildren<T>(bIncludeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllInChildren(bool bIncludeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, bIncludeInactive);
        return out;
    }
    template <class T>
    T* FindInParents() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (T* c = t->node().GetComponent<T>())
                return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Calls the named operation on every behaviour here; an error line when none has it.
    void Call(const std::string& sMethod);

private:
    friend class Engine;
    friend class Transform;
    Node() = default;
    void Attach(std::unique_ptr<Component> c);
    // Works out activeInTree again here and, where it changed, under this object.
    void RefreshActiveInTree();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool bIncludeInactive) const {
        if (!bIncludeInactive && !activeInTree())
            return;
        for (const auto& c : m_components)
            if (auto* t = TypeMatch<T>::Cast(c.get()))
                out.push_back(t);
        for (Transform* ch : transform.children())
            ch->node().CollectInChildren(out, bIncludeInactive);
    }

    std::vector<std::unique_ptr<Component>> m_components;
    bool m_bActive = true;
    bool m_bActiveInTree = true;
    bool m_bDestroyPending = false;
    bool m_bKeepAcrossScenes = false;
    unsigned long long m_serial = 0;  // creation order
};

bool Component::IsDestroying() const {
    return m_bDestroyPending || m_pOwner->IsDestroying();
}
template <class T>
T* Component::GetComponent() const {
    return m_pOwner->GetComponent<T>();
}
template <class T>
T* Component::FindInChildren(bool bIncludeInactive) const {
    return m_pOwner->FindInChildren<T>(bIncludeInactive);
}
template <class T>
T* Component::FindInParents() const {
    return m_pOwner->FindInParents<T>();
}
