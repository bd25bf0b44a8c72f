#pragma once
#include <string>

// A fresh folder under the system's temporary directory for one run, removed with its
// contents when the run ends: autoplay and replays keep their profile there, so they start
// from a known state and never touch the player's own.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made (the store then runs in memory).
    const std::string& path() const { return m_sPath; }

private:
    std::string m_sPath;
};
