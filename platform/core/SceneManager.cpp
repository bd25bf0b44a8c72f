/*
 * Keeps a table from scene name to builder and passes load requests on to the engine. Nothing is
 * built here: a load checks the name and files a request, and the stored builder can be fetched
 * through Find.
 */
#include "platform/core/SceneManager.h"

#include <map>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace {
// Created on the first call, so scenes can be registered even from static initialisers elsewhere.
std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> scenes;
    return scenes;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& sName, Builder build) {
    Registry()[sName] = std::move(build);
}

bool SceneManager::HasScene(const std::string& sName) {
    return Registry().count(sName) > 0;
}

const SceneManager::Builder* SceneManager::Find(const std::string& sName) {
    auto it = Registry().find(sName);
    return it == Registry().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(const std::string& sName) {
    if (!HasScene(sName)) {
        Debug::LogError("Scene '" + sName + "' couldn't be loaded because it is not registered");
        return;
    }
    Engine::Current().RequestSceneLoad(sName);
}

const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().ActiveSceneName();
}
