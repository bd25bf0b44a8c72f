/*
 * Maps scene names to the functions that build them and turns a load by name into a request to the
 * engine. Registration must come before the load, since an unknown name is logged and dropped.
 */
#include "platform/core/Scenes.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
std::map<std::string, Scenes::Builder>& Registry() {
    static std::map<std::string, Scenes::Builder> scenes;
    return scenes;
}
}  // namespace

void Scenes::Register(const std::string& sName, Builder build) {
    // A repeated name replaces the earlier builder, so the last registration wins.
    Registry()[sName] = std::move(build);
}

bool Scenes::Has(const std::string& sName) {
    return Registry().count(sName) > 0;
}

const Scenes::Builder* Scenes::Find(const std::string& sName) {
    auto it = Registry().find(sName);
    return it == Registry().end() ? nullptr : &it->second;
}

void Scenes::Load(const std::string& sName) {
    if (!Has(sName)) {
        Log::Error("Scene '" + sName + "' couldn't be loaded because it is not registered");
        return;
    }
    Engine::Current().RequestSceneLoad(sName);
}

const std::string& Scenes::ActiveSceneName() {
    return Engine::Current().ActiveSceneName();
}
