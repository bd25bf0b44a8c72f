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
    // Whether the store may commit now. In a browser the folder is this tab's copy, in
    // memory, of what the page's lasting storage (IndexedDB) keeps for every tab: a commit
    // waits for the page's turn (AskTurn), which brings the folder up to what is kept first
    // and hands it back after. Elsewhere the files are shared on disk: always.
    static bool InTurn();
    // Asks the page for a turn, in which it calls the store back (crownkeep_store_turn).
    static void AskTurn();
};
