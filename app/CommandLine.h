#pragma once
#include <string>
#include <vector>

#include "app/AppOptions.h"

// The program's options: one table gives each its name, value, help line and how it is read,
// so the usage text and the parser never disagree. Parse only reads the words; CheckOutputs
// looks at the file system, before a run starts, so no run ends unable to write its results.
class CommandLine {
public:
    // Reads the words after the program's name. On a fault answers false with one line
    // saying which word and why in sError; options then holds what was read before it.
    static bool Parse(const std::vector<std::string>& args, AppOptions& options,
                      std::string& sError);
    // Refuses output files that cannot be written (a missing or read-only folder, a folder,
    // a socket or a link to nothing in the file's place; see OutputFile), two outputs naming
    // the same file, and a --profile-dir that is not a folder.
    static bool CheckOutputs(const AppOptions& options, std::string& sError);
    static std::string Usage();

    // Bounds of the numeric options: past them a run would take days or overflow a count.
    static constexpr float kMaxSeconds = 1e6f;
    static constexpr int kMaxMatches = 100000;
    // A window side: smaller is unreadable, larger than any display.
    static constexpr int kMinWindowSide = 160;
    static constexpr int kMaxWindowSide = 16384;
};
