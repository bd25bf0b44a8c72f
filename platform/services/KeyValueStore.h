#pragma once
#include <functional>
#include <string>

// Persistent key-value store of 32-bit integers and texts, kept in an SQLite file in the user's
// data folder. The game never asks for a save, so every write is committed the moment it is
// made (in a page, in the page's next turn), and a crash or kill keeps everything written
// before it. The store opens on first use.
//
// Nothing written is dropped: a write that cannot be committed (a full disk, a lock held too
// long by another process) is kept, read back as written, and tried again with the next
// write, at RetryPending and when the store closes; what still cannot be committed then goes
// to a journal file that the next start applies. Copies of the game on one profile all write
// it: sums and maxima merge whoever writes, other values are the last written. A folder that
// cannot be written is read as it is, and health() says why progress is not being saved, for
// the player to be told. A stored value of the wrong kind, or a number past 32 bits, is
// never used or overwritten: it is set aside under "SetAside.<key>" with a log line, and so is
// a write-ahead log found beside the file that was written for another file. In a page, each
// tab commits in a turn over what the browser keeps for every tab (ProfileFolder).
class KeyValueStore {
public:
    static constexpr const char* kFileName = "profile.db";
    // Changes a closing copy could not commit, for the next start.
    static constexpr const char* kJournalFileName = "profile.journal";

    enum class Health {
        Saving,    // every write is committed
        ReadOnly,  // the folder or file cannot be written: what is there is read, not changed
        Unsaved,   // writes failed and wait to be tried again
        SetAside,  // stored values the game could not use were set aside this run
    };

    // A read of an absent key answers the default, and so does one of a key holding the other
    // kind of value, which is set aside.
    static int GetInt(const std::string& sKey, int iDefault = 0);
    static void SetInt(const std::string& sKey, int iValue);
    static std::string GetString(const std::string& sKey, const std::string& sDefault = "");
    static void SetString(const std::string& sKey, const std::string& sValue);
    // Adds iDelta to the stored number in one step that no other process can split: a key that
    // is absent, or holds less than iFloor, counts as iFloor. The sum stops at the 32-bit
    // bounds. Answers the new value.
    static int AddInt(const std::string& sKey, int iDelta, int iFloor);
    // Stores iValue if it is more than the stored number (or there is none), in one step that
    // no other process can split. Answers the value now stored.
    static int RaiseInt(const std::string& sKey, int iValue);
    // A purchase: iPrice taken from the number under sPayKey while sKey's number goes from
    // iFrom to iTo, both in one write transaction that no other process can split, or neither.
    struct Trade {
        std::string sPayKey;  // absent, or holding anything but a number, counts as 0
        int iPrice = 0;
        std::string sKey;  // its number is read within iLow to iHigh; absent counts as iLow
        int iFrom = 0, iTo = 0, iLow = 0, iHigh = 0;
    };
    enum class TradeResult {
        Done,
        TooFew,   // sPayKey holds less than the price: nothing changed
        Moved,    // sKey no longer holds iFrom (another copy traded first): nothing changed
        Unsaved,  // the store cannot commit now (read-only, locked, failing): nothing changed
    };
    static TradeResult MakeTrade(const Trade& trade);
    static bool HasKey(const std::string& sKey);
    static void DeleteKey(const std::string& sKey);
    // Tries again the writes that failed; true when nothing waits any more.
    static bool RetryPending();
    static Health health();
    // Called after each commit, to carry the file to where it persists (the browser's storage).
    static void SetCommitHook(void (*hook)());
    // Called before each commit, while the writes still wait: what must be on disk before the
    // profile changes (a run's report of the match the change counts) is written there.
    static void SetBeforeCommit(std::function<void()> hook);

    // Points the store at a folder (created if missing); the empty path means the user's data
    // folder ($XDG_DATA_HOME/crownkeep, else ~/.local/share/crownkeep). An open store is closed
    // first, so the next use opens the file in the new folder.
    static void SetDirectory(const std::string& sDirectory);
    // Tries the writes that wait once more, then closes the file (an error line names what
    // could not be saved); the next use opens it again.
    static void Close();
    // The file in use, opening the store if needed; empty when no file could be used and the
    // store runs in memory for this run.
    static std::string StorePath();
};

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's turn on the profile (web/pre.js), in one transaction of the browser's storage
// that no other tab's can split: the store lets its file go, the page puts what the browser
// keeps in its place, the store commits its waiting changes over that (sums and maxima merge,
// choices are the last written) and lets the file go again, and the page says whether the
// browser kept the result (else the changes wait again).
extern "C" {
EMSCRIPTEN_KEEPALIVE void crownkeep_store_release();
EMSCRIPTEN_KEEPALIVE void crownkeep_store_turn();
EMSCRIPTEN_KEEPALIVE void crownkeep_store_kept(int bKept);
}
#endif
