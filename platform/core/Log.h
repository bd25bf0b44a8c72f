#pragma once
#include <functional>
#include <string>
#include <vector>

// The game's log. Debug lines go to the log file (--log) and to an in-memory sink that tests
// read; notices (what the person who started the program asked for, done), warnings and
// errors also reach standard error.
class Log {
public:
    enum class Level { Info, Notice, Warning, Error };
    struct Entry {
        Level level;
        std::string text;
    };

    static void Line(const std::string& sText);
    static void Notice(const std::string& sText);
    static void Warning(const std::string& sText);
    static void Error(const std::string& sText);

    // Writes every line from now on to sFile as well (replacing what it held; "-" is standard
    // output), each line flushed as it is written so a crash loses none; false if it cannot
    // be opened.
    static bool OpenFile(const std::string& sFile);
    static void CloseFile();

    static const std::vector<Entry>& Entries();
    static bool Contains(const std::string& sFragment);
    static int Count(const std::string& sFragment);
    static void Clear();
    // Tests and headless benchmarks can keep standard error quiet; the sink still records.
    static void SetEcho(bool bEcho);
    // Hears every error line as it is written (tests fail on the ones they did not expect);
    // returns the one it replaces.
    using ErrorWatch = std::function<void(const std::string&)>;
    static ErrorWatch WatchErrors(ErrorWatch watch);

private:
    static void Write(Level level, const std::string& sText);
};
