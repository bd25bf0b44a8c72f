#pragma once
#include <string>
#include <vector>

// Debug log: every line goes to standard error and to an in-memory sink that tests read.
class Debug {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Log(const std::string& sText);
    static void LogWarning(const std::string& sText);
    static void LogError(const std::string& sText);

    static const std::vector<Line>& Lines();
    static bool Contains(const std::string& sFragment);
    static int Count(const std::string& sFragment);
    static void Clear();
    // Tests and headless benchmarks can keep standard error quiet; the sink still records.
    static void SetEcho(bool bEcho);

private:
    static void Write(Level level, const std::string& sText);
};
