#include "platform/services/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

// The user_version that Prepare writes when it creates the table.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kMemoryNote = "; values are kept for this run only";

void LogStoreError(const std::string& sText) {
    Log::Error("KeyValueStore: " + sText);
}

fs::path DefaultDirectory() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "crownkeep";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "crownkeep";
    return {};
}

// Renames a damaged file, with its journal files, to "<file>.damaged-<local time>", so that
// nothing the player had is ever deleted.
bool MoveAside(const std::string& sPath, std::string& sMoved, std::string& sError) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string sBase = sPath + ".damaged-" + stamp;
    std::error_code ec;
    sMoved = sBase;
    for (int i = 2; fs::exists(sMoved, ec); ++i)
        sMoved = sBase + "-" + std::to_string(i);
    fs::rename(sPath, sMoved, ec);
    // The journals belong to the damaged file: left behind, they would be replayed into the
    // fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!ec && fs::exists(sPath + suffix, ec))
            fs::rename(sPath + suffix, sMoved + suffix, ec);
    }
    if (ec)
        sError = ec.message();
    return !ec;
}

// Leaves a statement reset and unbound however the call that used it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~StatementUse() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

struct StoredValue {
    enum class Kind { Absent, Integer, Text, Other };
    Kind kind = Kind::Absent;
    std::int64_t iValue = 0;
    std::string sValue;
};

// The one connection behind KeyValueStore.
class Store {
public:
    ~Store() { Close(); }

    void SetDirectory(const std::string& sDirectory) {
        Close();
        m_sDirectory = sDirectory;
    }

    void Close() {
        for (sqlite3_stmt** stmt : {&m_stmtSelect, &m_stmtUpsert, &m_stmtDelete}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close(m_db);
        m_db = nullptr;
        m_sPath.clear();
    }

    const std::string& Path() {
        EnsureOpen();
        return m_sPath;
    }

    StoredValue Find(const std::string& sKey) {
        StoredValue found;
        if (!EnsureOpen())
            return found;
        StatementUse use(m_stmtSelect);
        BindKey(m_stmtSelect, sKey);
        const int rc = sqlite3_step(m_stmtSelect);
        if (rc == SQLITE_DONE)
            return found;
        if (rc != SQLITE_ROW) {
            LogStoreError("could not read \"" + sKey + "\": " + sqlite3_errmsg(m_db));
            return found;
        }
        switch (sqlite3_column_type(m_stmtSelect, 0)) {
            case SQLITE_INTEGER:
                found.kind = StoredValue::Kind::Integer;
                found.iValue = sqlite3_column_int64(m_stmtSelect, 0);
                break;
            case SQLITE_TEXT: {
                found.kind = StoredValue::Kind::Text;
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(m_stmtSelect, 0));
                if (text != nullptr)
                    found.sValue.assign(text, sqlite3_column_bytes(m_stmtSelect, 0));
                break;
            }
            default:
                found.kind = StoredValue::Kind::Other;
        }
        return found;
    }

    void Write(const std::string& sKey, int iValue) {
        if (!EnsureOpen())
            return;
        StatementUse use(m_stmtUpsert);
        BindKey(m_stmtUpsert, sKey);
        sqlite3_bind_int(m_stmtUpsert, 2, iValue);
        Run(m_stmtUpsert, "store", sKey);
    }

    void Write(const std::string& sKey, const std::string& sValue) {
        if (!EnsureOpen())
            return;
        StatementUse use(m_stmtUpsert);
        BindKey(m_stmtUpsert, sKey);
        sqlite3_bind_text64(m_stmtUpsert, 2, sValue.data(), sValue.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        Run(m_stmtUpsert, "store", sKey);
    }

    void Delete(const std::string& sKey) {
        if (!EnsureOpen())
            return;
        StatementUse use(m_stmtDelete);
        BindKey(m_stmtDelete, sKey);
        Run(m_stmtDelete, "delete", sKey);
    }

private:
    enum class OpenStatus { Ok, Damaged, Failed };

    static void BindKey(sqlite3_stmt* stmt, const std::string& sKey) {
        sqlite3_bind_text64(stmt, 1, sKey.data(), sKey.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    static OpenStatus Classify(int rc) {
        const int primary = rc & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenStatus::Damaged
                                                                     : OpenStatus::Failed;
    }

    // Each statement runs in its own transaction, so it is committed when this returns.
    void Run(sqlite3_stmt* stmt, const char* sWhat, const std::string& sKey) {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            LogStoreError(std::string("could not ") + sWhat + " \"" + sKey +
                          "\": " + sqlite3_errmsg(m_db));
    }

    bool EnsureOpen() {
        if (m_db != nullptr)
            return true;
        const fs::path dir = m_sDirectory.empty() ? DefaultDirectory() : fs::path(m_sDirectory);
        if (dir.empty()) {
            LogStoreError(std::string("no data folder ($XDG_DATA_HOME and $HOME are unset)") +
                          kMemoryNote);
            return OpenInMemory();
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            LogStoreError("cannot create the data folder " + dir.string() + ": " + ec.message() +
                          kMemoryNote);
            return OpenInMemory();
        }
        const std::string sPath = (dir / KeyValueStore::kFileName).string();
        std::string sReason;
        OpenStatus status = OpenFile(sPath, sReason);
        if (status == OpenStatus::Damaged) {
            std::string sMoved;
            std::string sError;
            if (!MoveAside(sPath, sMoved, sError)) {
                LogStoreError("store file " + sPath + " is damaged (" + sReason +
                              ") and could not be moved aside: " + sError + kMemoryNote);
                return OpenInMemory();
            }
            LogStoreError("store file " + sPath + " is damaged (" + sReason +
                          "); moved it aside to " + sMoved + " and started a fresh one");
            status = OpenFile(sPath, sReason);
        }
        if (status != OpenStatus::Ok) {
            LogStoreError("cannot open store file " + sPath + ": " + sReason + kMemoryNote);
            return OpenInMemory();
        }
        m_sPath = sPath;
        return true;
    }

    bool OpenInMemory() {
        std::string sReason;
        if (OpenFile(":memory:", sReason) == OpenStatus::Ok)
            return true;
        LogStoreError("cannot open an in-memory store: " + sReason);
        return false;
    }

    OpenStatus OpenFile(const std::string& sPath, std::string& sReason) {
        const int rc = sqlite3_open_v2(sPath.c_str(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        OpenStatus status = OpenStatus::Failed;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
            // Closing checkpoints the log into the file and deletes it; a file found damaged
            // must be closed untouched, so that it goes aside with its log.
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            status = Prepare(sReason);
            if (status == OpenStatus::Ok)
                sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        } else {
            sReason = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        }
        if (status != OpenStatus::Ok)
            Close();
        return status;
    }

    // Checks the file, creates the table in an empty one, and prepares the statements.
    OpenStatus Prepare(std::string& sReason) {
        std::string sCheck;
        int rc = QueryText("PRAGMA quick_check(1)", sCheck);
        if (rc != SQLITE_OK)
            return Failure(rc, sReason);
        if (sCheck != "ok") {
            std::replace(sCheck.begin(), sCheck.end(), '\n', ' ');
            sReason = "integrity check: " + sCheck;
            return OpenStatus::Damaged;
        }
        std::int64_t iVersion = 0;
        std::int64_t iObjects = 0;
        if ((rc = QueryInt("PRAGMA user_version", iVersion)) != SQLITE_OK ||
            (rc = QueryInt("SELECT count(*) FROM sqlite_schema", iObjects)) != SQLITE_OK)
            return Failure(rc, sReason);
        const bool bEmpty = iVersion == 0 && iObjects == 0;
        if (!bEmpty && (iVersion != kSchemaVersion || !HasExpectedTable())) {
            sReason = "not a store of this game: unknown schema";
            return OpenStatus::Damaged;
        }
        // A write-ahead log keeps every committed write through a crash or a kill; a full sync
        // keeps it through a power cut too, and the game writes a handful of values per match.
        std::string sMode;
        if ((rc = QueryText("PRAGMA journal_mode = WAL", sMode)) != SQLITE_OK ||
            (rc = sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) !=
                SQLITE_OK)
            return Failure(rc, sReason);
        if (bEmpty &&
            (rc = sqlite3_exec(m_db,
                               "BEGIN;"
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT "
                               "NULL) STRICT, WITHOUT ROWID;"
                               "PRAGMA user_version = 1;"
                               "COMMIT;",
                               nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Failure(rc, sReason);
        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&m_stmtSelect, "SELECT value FROM prefs WHERE key = ?1"},
            {&m_stmtUpsert,
             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
            {&m_stmtDelete, "DELETE FROM prefs WHERE key = ?1"},
        };
        for (const auto& s : statements) {
            if ((rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt,
                                         nullptr)) != SQLITE_OK)
                return Failure(rc, sReason);
        }
        return OpenStatus::Ok;
    }

    OpenStatus Failure(int rc, std::string& sReason) const {
        sReason = sqlite3_errmsg(m_db);
        return Classify(rc);
    }

    bool HasExpectedTable() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1,
                               &stmt, nullptr) != SQLITE_OK)
            return false;
        const char* expected[][3] = {{"key", "TEXT", "1"}, {"value", "ANY", "0"}};
        size_t rows = 0;
        bool bMatch = true;
        while (bMatch && sqlite3_step(stmt) == SQLITE_ROW) {
            bMatch = rows < std::size(expected);
            for (int col = 0; bMatch && col < 3; ++col) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
                bMatch = text != nullptr && std::string(text) == expected[rows][col];
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        return bMatch && rows == std::size(expected);
    }

    // Runs a statement answering one value; leaves the first column of its first row.
    template <typename Read>
    int QueryOne(const char* sql, Read read) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                read(stmt);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    int QueryText(const char* sql, std::string& sOut) {
        return QueryOne(sql, [&](sqlite3_stmt* stmt) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sOut = text != nullptr ? text : "";
        });
    }

    int QueryInt(const char* sql, std::int64_t& iOut) {
        return QueryOne(sql, [&](sqlite3_stmt* stmt) { iOut = sqlite3_column_int64(stmt, 0); });
    }

    std::string m_sDirectory;
    std::string m_sPath;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmtSelect = nullptr;
    sqlite3_stmt* m_stmtUpsert = nullptr;
    sqlite3_stmt* m_stmtDelete = nullptr;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

int KeyValueStore::GetInt(const std::string& sKey, int iDefault) {
    const StoredValue found = TheStore().Find(sKey);
    const bool bFits = found.iValue >= std::numeric_limits<int>::min() &&
                       found.iValue <= std::numeric_limits<int>::max();
    return found.kind == StoredValue::Kind::Integer && bFits ? static_cast<int>(found.iValue)
                                                             : iDefault;
}

void KeyValueStore::SetInt(const std::string& sKey, int iValue) {
    TheStore().Write(sKey, iValue);
}

std::string KeyValueStore::GetString(const std::string& sKey, const std::string& sDefault) {
    StoredValue found = TheStore().Find(sKey);
    return found.kind == StoredValue::Kind::Text ? std::move(found.sValue) : sDefault;
}

void KeyValueStore::SetString(const std::string& sKey, const std::string& sValue) {
    TheStore().Write(sKey, sValue);
}

bool KeyValueStore::HasKey(const std::string& sKey) {
    return TheStore().Find(sKey).kind != StoredValue::Kind::Absent;
}

void KeyValueStore::DeleteKey(const std::string& sKey) {
    TheStore().Delete(sKey);
}

void KeyValueStore::SetDirectory(const std::string& sDirectory) {
    TheStore().SetDirectory(sDirectory);
}

void KeyValueStore::Close() {
    TheStore().Close();
}

std::string KeyValueStore::StorePath() {
    return TheStore().Path();
}
