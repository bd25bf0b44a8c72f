#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

class Sprite;

// Files by resource path, without extension, under the asset roots: "ball" is a sprite in
// sprites/, "data/battleconfig" a data file, "sound/throw" a sound. Missing resources answer
// null or empty and log once; nothing is fatal.
class Resources {
public:
    static constexpr const char* kFontPath = "fonts/crownkeep";

    // "ball" -> sprites/ball.svg or sprites/ball.png; loaded once and kept for the run.
    static const Sprite* LoadSprite(const std::string& sPath);
    // Larger than any text the game needs: a text file past it is not read.
    static constexpr size_t kMaxTextBytes = 1 << 20;

    // "data/battleconfig" -> data/battleconfig.xml or .txt, read whole (up to kMaxTextBytes).
    static std::optional<std::string> LoadText(const std::string& sPath);
    // The first existing file for the path with one of the extensions (tried in order), in
    // the override root, then the program's asset folder ("assets/" beside it in a build
    // tree, "../share/crownkeep/" installed); empty when none exists.
    static std::string FindFile(const std::string& sPath, std::initializer_list<const char*> exts);
    // The shipped font file's bytes, read once for every size drawn; null when missing.
    static const std::string* LoadFont();
    // The program's asset folder (holding data/, sprites/, sound/, fonts/); empty if none.
    static std::string AssetFolder();
    // Puts a root in front of the built-in ones (tests and tools); empty clears it.
    static void SetRoots(const std::string& sOverrideRoot);
};
