#pragma once
#include <string>

// Persistent key-value store of 32-bit integers and texts, kept in an SQLite file in the user's
// data folder. The game never asks for a save, so every write is committed the moment it is
// made, and a crash or kill keeps everything written before it. The store opens on first use.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "profile.db";

    // A read of an absent key, or of a key holding the other kind of value, answers the default.
    static int GetInt(const std::string& sKey, int iDefault = 0);
    static void SetInt(const std::string& sKey, int iValue);
    static std::string GetString(const std::string& sKey, const std::string& sDefault = "");
    static void SetString(const std::string& sKey, const std::string& sValue);
    static bool HasKey(const std::string& sKey);
    static void DeleteKey(const std::string& sKey);
    // Every write is already committed; kept for callers that ask for a flush.
    static void Save() {}

    // Points the store at a folder (created if missing); the empty path means the user's data
    // folder ($XDG_DATA_HOME/crownkeep, else ~/.local/share/crownkeep). An open store is closed
    // first, so the next use opens the file in the new folder.
    static void SetDirectory(const std::string& sDirectory);
    // Closes the file; the next use opens it again.
    static void Close();
    // The file in use, opening the store if needed; empty when no file could be used and the
    // store runs in memory for this run.
    static std::string StorePath();
};
