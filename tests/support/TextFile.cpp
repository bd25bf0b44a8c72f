/*
 * Copies whole files in binary mode, so line ends and zero bytes come through unchanged; writing
 * replaces the old content.
 */
#include "tests/support/TextFile.h"

#include <fstream>
#include <sstream>

std::string TextFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TextFile::Write(const std::filesystem::path& path, const std::string& sText) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << sText;
}
