/*
 * Forwards creation and lookup to the current engine, and keeps each node's cached active-in-tree
 * flag in step with its own switch and its ancestors. SetActive flips the switch, refreshes the
 * flags below, then notifies the engine once, for the node it was called on.
 */
#include "platform/core/Node.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

Node* Node::Create(const std::string& sName, Transform* pParent) {
    return Engine::Current().CreateObject(sName, pParent);
}

std::vector<Node*> Node::FindTagged(std::string_view sTag) {
    return Engine::Current().FindTagged(sTag);
}

Node* Node::FindFirstTagged(std::string_view sTag) {
    auto all = FindTagged(sTag);
    return all.empty() ? nullptr : all.front();
}

Node* Node::Find(const std::string& sName) {
    return Engine::Current().FindObject(sName);
}

Node::~Node() = default;

void Node::RefreshActiveInTree() {
    const Transform* parent = transform.parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children, as the
    // recursion below does.
    const bool now = m_bActive && (!parent || parent->node().m_bActiveInTree);
    if (now == m_bActiveInTree)
        return;  // then nothing under it changes either
    m_bActiveInTree = now;
    if (now)
        Engine::Current().NoteStartsMayRun();
    for (Transform* c : transform.children())
        c->node().RefreshActiveInTree();
}

void Node::SetActive(bool bActive) {
    if (m_bActive == bActive)
        return;
    // Switching on a node under an inactive parent changes only its own switch: the tree flag
    // stays false and the engine hears nothing.
    const bool was = m_bActiveInTree;
    m_bActive = bActive;
    RefreshActiveInTree();
    if (was != m_bActiveInTree)
        Engine::Current().OnActiveChanged(*this, m_bActiveInTree);
}

void Node::Attach(std::unique_ptr<Component> c) {
    c->m_pOwner = this;
    Component& ref = *c;
    m_components.push_back(std::move(c));
    Engine::Current().OnComponentAdded(ref);
}

void Node::Call(const std::string& sMethod) {
    bool any = false;
    // Indexed because a called method may attach components and reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Behaviour* b = m_components[i]->AsBehaviour();
        if (!b)
            continue;
        if (MethodTable::Call call = b->Methods().Find(sMethod)) {
            any = true;
            call(*b);
        }
    }
    if (!any)
        Log::Error("Call " + sMethod + " has no receiver on '" + name + "'");
}
