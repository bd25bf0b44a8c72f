#pragma once
#include <string>

// Where the player's profile is kept, and keeping it there. Phones and browsers give each
// game a folder of its own; a Linux desktop keeps it in $XDG_DATA_HOME/crownkeep (else
// ~/.local/share/crownkeep).
class ProfileFolder {
public:
    // The folder, or empty when the system has none to give.
    static std::string Default();
    // Why Default() is empty, in words for the log.
    static const char* MissingReason();
    // After a write: in a browser the folder lives in memory and is copied to the page's
    // lasting storage (IndexedDB) in the background; elsewhere files are already on disk.
    static void Flush();
};
