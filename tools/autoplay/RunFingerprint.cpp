/*
 * Reduces the data files, or the scene, to one 64-bit number by feeding bytes into a running hash.
 * The recorder stores both results, and the replayer takes SceneState at the same point of a frame
 * to compare. The hash depends on order, so a change in what is fed in, or when, makes existing
 * records disagree.
 */
#include "tools/autoplay/RunFingerprint.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "data/LanguageConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/services/Resources.h"

namespace {
// FNV-1a, 64 bits: cheap and enough to tell two states apart by accident.
class Hash {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
    }
    // Without the terminator, "ab" then "c" would hash the same as "a" then "bc".
    void Add(const std::string& s) { Add(s.data(), s.size() + 1); }  // with its end
    template <class T>
    void AddValue(T value) {
        Add(&value, sizeof value);
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

// The data the game loads; language files from 0 until the first gap past the default.
constexpr const char* kTables[] = {"data/battleconfig", "data/bonusconfig"};
constexpr int kMaxLanguages = 16;
}  // namespace

std::string RunFingerprint::DataFiles() {
    Hash hash;
    auto addFile = [&](const std::string& sPath) {
        const std::optional<std::string> text = Resources::LoadText(sPath);
        hash.Add(sPath);
        // Presence goes in by itself, so an absent file and an empty one differ.
        hash.AddValue(text.has_value());
        if (text)
            hash.Add(*text);
    };
    for (const char* sTable : kTables)
        addFile(sTable);
    // Indices 0 to 15 are all tried; one without a file is skipped and does not end the scan.
    for (int i = 0; i < kMaxLanguages; ++i)
        if (!Resources::FindFile(LanguageConfig::ResourcePath(i), {".xml", ".txt"}).empty())
            addFile(LanguageConfig::ResourcePath(i));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash.value()));
    return buf;
}

uint64_t RunFingerprint::SceneState() {
    Hash hash;
    hash.AddValue(Time::frame);
    for (const auto& object : Engine::Current().Objects()) {
        const Node& node = *object;
        hash.Add(node.name);
        hash.AddValue(node.active());
        const Vec3 p = node.transform.position();
        // The raw bits of x and y go in without rounding, so the smallest drift changes the hash.
        hash.AddValue(p.x);
        hash.AddValue(p.y);
    }
    return hash.value();
}
