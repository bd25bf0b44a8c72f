#pragma once
#include <functional>
#include <string>

// Scenes are builders registered by name. Load replaces the scene at the end of the
// frame; objects marked KeepAcrossScenes carry over.
class Scenes {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& sName, Builder build);
    static bool Has(const std::string& sName);
    static void Load(const std::string& sName);
    static const std::string& ActiveSceneName();
    // For the engine: the builder of a registered scene, or null.
    static const Builder* Find(const std::string& sName);
};
