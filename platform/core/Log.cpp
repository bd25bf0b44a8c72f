/*
 * Passes each line through Write, which offers it in turn to standard error, the open file, an
 * in-memory list and, for errors, a watcher. The list and the watcher live on the heap behind
 * functions, so they exist from first use and outlast static destruction. Nothing here locks, so
 * callers must share one thread.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace {
// Never destroyed: objects torn down at exit (the profile store closing) still log.
std::vector<Log::Entry>& Sink() {
    static auto* lines = new std::vector<Log::Entry>();
    return *lines;
}
bool g_bEcho = true;
std::FILE* g_pFile = nullptr;
Log::ErrorWatch& Watch() {
    static auto* watch = new Log::ErrorWatch();
    return *watch;
}
// The sink is for tests and diagnostics; a long soak must not grow it without bound.
constexpr size_t kMaxLines = 20000;
}  // namespace

void Log::Line(const std::string& sText) {
    Write(Level::Info, sText);
}
void Log::Notice(const std::string& sText) {
    Write(Level::Notice, sText);
}
void Log::Warning(const std::string& sText) {
    Write(Level::Warning, sText);
}
void Log::Error(const std::string& sText) {
    Write(Level::Error, sText);
}

void Log::Write(Level level, const std::string& sText) {
    const char* prefix = level == Level::Error     ? "[error] "
                         : level == Level::Warning ? "[warn] "
                                                   : "";
    if (g_bEcho && level != Level::Info)
        std::fprintf(stderr, "%s%s\n", prefix, sText.c_str());
    if (g_pFile)
        std::fprintf(g_pFile, "%s%s\n", prefix, sText.c_str());
    auto& lines = Sink();
    // At 20000 entries the oldest 10000 go in one erase, so the shifting is paid once per 10000
    // lines; Count and Contains no longer see those dropped.
    if (lines.size() >= kMaxLines)
        lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back({level, sText});
    if (level == Level::Error && Watch())
        Watch()(sText);
}

bool Log::OpenFile(const std::string& sFile) {
    // Closing first means a failed open leaves no log file, not the earlier one.
    CloseFile();
    if (sFile == "-") {
        g_pFile = stdout;
        return true;
    }
    g_pFile = std::fopen(sFile.c_str(), "w");
    if (!g_pFile)
        return false;
    std::setvbuf(g_pFile, nullptr, _IOLBF, 0);
    return true;
}

void Log::CloseFile() {
    // Standard output is only borrowed, so it is flushed and left open.
    if (g_pFile == stdout)
        std::fflush(stdout);
    else if (g_pFile)
        std::fclose(g_pFile);
    g_pFile = nullptr;
}

const std::vector<Log::Entry>& Log::Entries() {
    return Sink();
}

bool Log::Contains(const std::string& sFragment) {
    return Count(sFragment) > 0;
}

int Log::Count(const std::string& sFragment) {
    int n = 0;
    for (const auto& line : Sink())
        if (line.text.find(sFragment) != std::string::npos)
            ++n;
    return n;
}

void Log::Clear() {
    Sink().clear();
}
void Log::SetEcho(bool bEcho) {
    g_bEcho = bEcho;
}
Log::ErrorWatch Log::WatchErrors(ErrorWatch watch) {
    // After the swap the parameter holds the previous watcher, which the caller can pass back to
    // restore it.
    std::swap(Watch(), watch);
    return watch;
}
