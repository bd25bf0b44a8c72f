/*
 * Claims a folder of its own by trying numbered names that carry the process id, and deletes it
 * with its contents on destruction. A failed search leaves the path empty, and the destructor then
 * removes nothing.
 */
#include "tools/autoplay/ScratchFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        Log::Warning("No temporary folder for a scratch profile: " + ec.message());
        return;
    }
    const std::string stem = "crownkeep-run-" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 1000; ++i) {
        const std::filesystem::path dir = base / (stem + std::to_string(i));
        // A name already taken answers false, so a leftover folder is passed over rather than
        // adopted.
        if (std::filesystem::create_directory(dir, ec)) {
            m_sPath = dir.string();
            return;
        }
    }
    Log::Warning("No scratch profile folder could be made under " + base.string());
}

ScratchFolder::~ScratchFolder() {
    if (m_sPath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_sPath, ec);
}
