#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/MathTypes.h"

class Node;
class Transform;

// A named builder of an object tree: a soldier, a ball, a gem, built in code each time one is
// needed. Spawn builds it, names the root "name(Clone)" and wakes it.
class Template {
public:
    using Builder = std::function<void(Node& root)>;
    Template(std::string sName, Builder build)
        : m_sName(std::move(sName)), m_build(std::move(build)) {}

    static constexpr std::string_view kSpawnSuffix = "(Clone)";

    const std::string& name() const { return m_sName; }
    Node* Spawn(Vec3 pos, Quaternion rot = {}, Transform* pParent = nullptr) const;

private:
    std::string m_sName;
    Builder m_build;
};

// A null template logs an error and creates nothing.
Node* Spawn(const Template* pTemplate, Vec3 pos, Quaternion rot = {}, Transform* pParent = nullptr);
