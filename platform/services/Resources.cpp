#include "platform/services/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace {
std::string& OverrideRoot() {
    static std::string s;
    return s;
}

const std::string& ExecutableAssets() {
    static const std::string s = [] {
        char* base = SDL_GetBasePath();
        std::string dir = base ? std::string(base) + "assets" : std::string();
        SDL_free(base);
        return dir;
    }();
    return s;
}

std::vector<std::string> Roots() {
    std::vector<std::string> roots;
    if (!OverrideRoot().empty())
        roots.push_back(OverrideRoot());
    roots.push_back(CROWNKEEP_GENERATED_ASSET_DIR);
    roots.push_back(CROWNKEEP_ASSET_DIR);
    if (!ExecutableAssets().empty())
        roots.push_back(ExecutableAssets());
    return roots;
}

std::optional<std::string> ReadFile(const std::string& sFile) {
    std::ifstream in(sFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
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
    std::error_code ec;
    for (const std::string& root : Roots())
        for (const char* ext : exts) {
            std::filesystem::path file = std::filesystem::path(root) / (sPath + ext);
            if (std::filesystem::is_regular_file(file, ec))
                return file.string();
        }
    return {};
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
    std::optional<std::string> text = ReadFile(file);
    if (!text)
        Log::Error("Text resource " + sPath + ": cannot read " + file);
    return text;
}
