/*
 * Builds scene objects on top of the running engine: creation and lookups go straight to
 * Engine::Current(). Activation and attachment change the object first and notify the engine
 * afterwards. Messages are resolved by name through the method table of each behaviour.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

GameObject* GameObject::Create(const std::string& sName, Transform* pParent) {
    return Engine::Current().CreateObject(sName, pParent);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& sTag) {
    return Engine::Current().FindGameObjectsWithTag(sTag);
}

GameObject* GameObject::FindWithTag(const std::string& sTag) {
    auto all = FindGameObjectsWithTag(sTag);
    return all.empty() ? nullptr : all.front();
}

GameObject* GameObject::Find(const std::string& sName) {
    return Engine::Current().FindObject(sName);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // Walks up from this object's own transform; one inactive ancestor is enough to answer false.
    for (const Transform* t = &transform; t; t = t->parent())
        if (!t->gameObject().m_bActiveSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool bActive) {
    if (m_bActiveSelf == bActive)
        return;
    // Sampled before and after the change, so the engine hears only of a real flip: under an
    // inactive parent both are false.
    bool was = activeInHierarchy();
    m_bActiveSelf = bActive;
    bool now = activeInHierarchy();
    if (was != now)
        Engine::Current().OnActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Set before the engine is told, since the component's own lookups go through its owner.
    c->m_pOwner = this;
    Component& ref = *c;
    m_components.push_back(std::move(c));
    Engine::Current().OnComponentAdded(ref);
}

void GameObject::SendMessage(const std::string& sMethod) {
    bool any = false;
    // Indexed with a fresh size() because a called method may add components and reallocate the
    // vector.
    for (size_t i = 0; i < m_components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(m_components[i].get());
        if (!b)
            continue;
        if (MethodTable::Call call = b->Methods().Find(sMethod)) {
            any = true;
            call(*b);
        }
    }
    if (!any)
        Debug::LogError("SendMessage " + sMethod + " has no receiver on '" + name + "'");
}
