#include "platform/services/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace {
std::string& OverrideRoot() {
    static std::string s;
    return s;
}

// Where the game's files are, relative to the program: "assets/" beside it in a build tree,
// "../share/crownkeep/" when installed under a prefix. Where the platform has no program
// folder (a phone, whose files are inside the package) paths stay relative and the platform's
// file reading finds them.
const std::vector<std::string>& AssetRoots() {
    static const std::vector<std::string> roots = [] {
        char* base = SDL_GetBasePath();
        std::vector<std::string> dirs;
        if (base) {
            dirs = {std::string(base) + "assets", std::string(base) + "../share/crownkeep"};
            SDL_free(base);
        } else {
            dirs = {""};
        }
        return dirs;
    }();
    return roots;
}

std::string Join(const std::string& sRoot, const std::string& sPath) {
    return sRoot.empty() ? sPath : sRoot + "/" + sPath;
}

// Through the platform's file reading, which also sees inside a phone's application package.
// Past iMaxBytes the file is not read (nothing, as for a file that cannot be read).
std::optional<std::string> ReadFile(const std::string& sFile,
                                    size_t iMaxBytes = std::numeric_limits<size_t>::max()) {
    SDL_RWops* rw = SDL_RWFromFile(sFile.c_str(), "rb");
    if (!rw)
        return std::nullopt;
    std::string data;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && uint64_t(size) > iMaxBytes) {
        SDL_RWclose(rw);
        return std::nullopt;
    }
    if (size > 0) {
        data.resize(size_t(size));
        if (SDL_RWread(rw, data.data(), 1, data.size()) != data.size()) {
            SDL_RWclose(rw);
            return std::nullopt;
        }
    } else {
        // Size unknown: read to the end in pieces.
        char chunk[4096];
        for (size_t n; (n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0;) {
            if (data.size() + n > iMaxBytes) {
                SDL_RWclose(rw);
                return std::nullopt;
            }
            data.append(chunk, n);
        }
    }
    SDL_RWclose(rw);
    return data;
}

bool Readable(const std::string& sFile) {
    SDL_RWops* rw = SDL_RWFromFile(sFile.c_str(), "rb");
    if (rw)
        SDL_RWclose(rw);
    return rw != nullptr;
}

// A pixel length attribute of the opening <svg> tag ("50" or "50px"), or nothing.
std::optional<float> SvgLength(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        bool bWordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t q = at + name.size();
        if (!bWordStart || tag.substr(q, 2) != "=\"")
            continue;
        std::string value(tag.substr(q + 2, tag.find('"', q + 2) - (q + 2)));
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        std::string_view unit(end);
        if (end != value.c_str() && (unit.empty() || unit == "px") && v > 0)
            return v;
        return std::nullopt;
    }
    return std::nullopt;
}

// The native size: the width and height attributes of the <svg> tag. Checked here rather
// than by the rasteriser, which leaks on files without a size.
std::optional<Vec2> SvgSize(const std::string& sSource) {
    size_t open = sSource.find("<svg");
    size_t close = open == std::string::npos ? open : sSource.find('>', open);
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view tag = std::string_view(sSource).substr(open, close - open);
    std::optional<float> w = SvgLength(tag, "width"), h = SvgLength(tag, "height");
    if (!w || !h)
        return std::nullopt;
    return Vec2{*w, *h};
}

std::unique_ptr<Sprite> LoadSpriteFile(const std::string& sPath, const std::string& sFile) {
    if (sFile.ends_with(".svg")) {
        std::optional<std::string> source = ReadFile(sFile);
        std::optional<Vec2> size = source ? SvgSize(*source) : std::nullopt;
        if (!size) {
            Log::Error("Sprite " + sPath + ": cannot read " + sFile +
                       " (no width and height in pixels)");
            return nullptr;
        }
        return std::make_unique<Sprite>(sPath, sFile, Sprite::Format::Svg, *size,
                                        std::move(*source));
    }
    static const bool bPngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    SDL_Surface* s = bPngReady ? IMG_Load(sFile.c_str()) : nullptr;
    if (!s) {
        Log::Error("Sprite " + sPath + ": cannot read " + sFile + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    Vec2 size{float(s->w), float(s->h)};
    SDL_FreeSurface(s);
    return std::make_unique<Sprite>(sPath, sFile, Sprite::Format::Png, size, std::string());
}
}  // namespace

std::string Resources::FindFile(const std::string& sPath, std::initializer_list<const char*> exts) {
    std::vector<std::string> roots = AssetRoots();
    if (!OverrideRoot().empty())
        roots.insert(roots.begin(), OverrideRoot());
    for (const std::string& root : roots)
        for (const char* ext : exts) {
            std::string file = Join(root, sPath + ext);
            if (Readable(file))
                return file;
        }
    return {};
}

std::string Resources::AssetFolder() {
    std::error_code ec;
    for (const std::string& root : AssetRoots())
        if (std::filesystem::is_directory(Join(root, "data"), ec))
            return root;
    return {};
}

const std::string* Resources::LoadFont() {
    static const std::optional<std::string> font = [] {
        std::string file = FindFile(kFontPath, {".otf"});
        std::optional<std::string> bytes = file.empty() ? std::nullopt : ReadFile(file);
        if (!bytes)
            Log::Error(std::string("Font not found: ") + kFontPath + ".otf; text is not drawn");
        return bytes;
    }();
    return font ? &*font : nullptr;
}

void Resources::SetRoots(const std::string& sOverrideRoot) {
    OverrideRoot() = sOverrideRoot;
}

const Sprite* Resources::LoadSprite(const std::string& sPath) {
    // Missing sprites are remembered too, so a bad name is reported once, not every frame.
    static std::map<std::string, std::unique_ptr<Sprite>> cache;
    auto it = cache.find(sPath);
    if (it != cache.end())
        return it->second.get();
    std::unique_ptr<Sprite> sprite;
    std::string file =
        sPath.empty() ? std::string() : FindFile("sprites/" + sPath, {".svg", ".png"});
    if (file.empty())
        Log::Warning("Sprite not found: " + sPath);
    else
        sprite = LoadSpriteFile(sPath, file);
    return cache.emplace(sPath, std::move(sprite)).first->second.get();
}

std::optional<std::string> Resources::LoadText(const std::string& sPath) {
    std::string file = FindFile(sPath, {".xml", ".txt"});
    if (file.empty()) {
        Log::Warning("Text resource not found: " + sPath);
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(file, kMaxTextBytes);
    if (!text)
        Log::Error("Text resource " + sPath + ": cannot read " + file + " (a file of at most " +
                   std::to_string(kMaxTextBytes) + " bytes)");
    return text;
}
