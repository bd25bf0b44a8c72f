/*
 * Builds a node tree from a template: the root is created and posed first, then the builder fills
 * it in and can already read its position.
 */
#include "platform/core/Template.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

Node* Template::Spawn(Vec3 pos, Quaternion rot, Transform* pParent) const {
    Engine& engine = Engine::Current();
    // Stays open until the function returns, so creating the root and running the builder share
    // one scope.
    Engine::BuildScope scope(engine);
    Node* root = engine.CreateObject(m_sName + std::string(kSpawnSuffix), pParent);
    root->transform.SetPosition(pos);
    root->transform.SetRotation(rot);
    if (m_build)
        m_build(*root);
    return root;
}

Node* Spawn(const Template* pTemplate, Vec3 pos, Quaternion rot, Transform* pParent) {
    if (!pTemplate) {
        Log::Error("Spawn: the template is missing");
        return nullptr;
    }
    return pTemplate->Spawn(pos, rot, pParent);
}
