/*
 * Funnels three levels of log call into one writer, which echoes to standard error if echo is on
 * and then appends to one list for the whole process. The queries read that list, so they see what
 * was written since the last Clear, less what the cap dropped.
 */
#include "platform/core/Debug.h"

#include <cstdio>

namespace {
std::vector<Debug::Line>& Sink() {
    static std::vector<Debug::Line> lines;
    return lines;
}
bool g_bEcho = true;
// The sink is for tests and diagnostics; a long soak must not grow it without bound.
constexpr size_t kMaxLines = 20000;
}  // namespace

void Debug::Log(const std::string& sText) {
    Write(Level::Info, sText);
}
void Debug::LogWarning(const std::string& sText) {
    Write(Level::Warning, sText);
}
void Debug::LogError(const std::string& sText) {
    Write(Level::Error, sText);
}

void Debug::Write(Level level, const std::string& sText) {
    if (g_bEcho) {
        const char* prefix = level == Level::Error     ? "[error] "
                             : level == Level::Warning ? "[warn] "
                                                       : "";
        std::fprintf(stderr, "%s%s\n", prefix, sText.c_str());
    }
    auto& lines = Sink();
    // At 20000 lines the oldest 10000 go at once, so the costly shift of the rest happens once per
    // 10000 writes, not on each.
    if (lines.size() >= kMaxLines)
        lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back({level, sText});
}

const std::vector<Debug::Line>& Debug::Lines() {
    return Sink();
}

bool Debug::Contains(const std::string& sFragment) {
    return Count(sFragment) > 0;
}

int Debug::Count(const std::string& sFragment) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    for (const auto& line : Sink())
        if (line.text.find(sFragment) != std::string::npos)
            ++n;
    return n;
}

void Debug::Clear() {
    Sink().clear();
}
void Debug::SetEcho(bool bEcho) {
    g_bEcho = bEcho;
}
