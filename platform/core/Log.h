#pragma once
#include <string>
#include <vector>

// Debug log: every line goes to standard error and to an in-memory sink that tests read.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Entry {
        Level level;
        std::string text;
    };

    static void Line(const std::string& sText);
    static void Warning(const std::string& sText);
    static void Error(const std::string& sText);

    static const std::vector<Entry>& Entries();
    static bool Contains(const std::string& sFragment);
    static int Count(const std::string& sFragment);
    static void Clear();
    // Tests and headless benchmarks can keep standard error quiet; the sink still records.
    static void SetEcho(bool bEcho);

private:
    static void Write(Level level, const std::string& sText);
};
