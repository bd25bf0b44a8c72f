#pragma once
#include <functional>
#include <string>

// Scenes are builders registered by name. LoadScene replaces the scene at the end of the
// frame; objects marked DontDestroyOnLoad carry over.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(const std::string& sName, Builder build);
    static bool HasScene(const std::string& sName);
    static void LoadScene(const std::string& sName);
    static const std::string& ActiveSceneName();
    // For the engine: the builder of a registered scene, or null.
    static const Builder* Find(const std::string& sName);
};
