#include "platform/core/Template.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

GameObject* Template::Instantiate(Vec3 pos, Quaternion rot, Transform* pParent) const {
    Engine& engine = Engine::Current();
    Engine::BuildScope scope(engine);
    GameObject* root = engine.CreateObject(m_sName + "(Clone)", pParent);
    root->transform.SetPosition(pos);
    root->transform.SetRotation(rot);
    if (m_build)
        m_build(*root);
    return root;
}

GameObject* Instantiate(const Template* pTemplate, Vec3 pos, Quaternion rot, Transform* pParent) {
    if (!pTemplate) {
        Debug::LogError("Instantiate: the template is missing");
        return nullptr;
    }
    return pTemplate->Instantiate(pos, rot, pParent);
}
