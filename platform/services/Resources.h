#pragma once
#include <initializer_list>
#include <optional>
#include <string>

class Sprite;

// Files by resource path, without extension, under the asset roots: "ball" is a sprite in
// sprites/, "data/battleconfig" a data file, "sound/throw" a sound. Missing resources answer
// null or empty and log once; nothing is fatal.
class Resources {
public:
    // "ball" -> sprites/ball.svg or sprites/ball.png; loaded once and kept for the run.
    static const Sprite* LoadSprite(const std::string& sPath);
    // "data/battleconfig" -> data/battleconfig.xml or .txt, read whole.
    static std::optional<std::string> LoadText(const std::string& sPath);
    // The first existing file for the path with one of the extensions (tried in order), in
    // the override root, the generated assets, the repository's assets and finally the
    // assets folder beside the executable; empty when none exists.
    static std::string FindFile(const std::string& sPath, std::initializer_list<const char*> exts);
    // Puts a root in front of the built-in ones (tests and tools); empty clears it.
    static void SetRoots(const std::string& sOverrideRoot);
};
