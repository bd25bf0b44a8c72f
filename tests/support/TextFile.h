#pragma once
#include <filesystem>
#include <string>

// Whole files for tests: read as they are, or written anew.
class TextFile {
public:
    // The file's bytes; empty when it cannot be read.
    static std::string Read(const std::filesystem::path& path);
    static void Write(const std::filesystem::path& path, const std::string& sText);
};
