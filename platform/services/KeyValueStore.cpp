#include "platform/services/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/ProfileFolder.h"

namespace fs = std::filesystem;

namespace {

// The user_version that Prepare writes when it creates the table.
constexpr int kSchemaVersion = 1;
// A write that finds the file locked waits this long, then is kept and tried again later:
// the game never stalls for long behind another process.
constexpr int kBusyTimeoutMs = 250;
constexpr int kClosingBusyTimeoutMs = 3000;
constexpr const char* kMemoryNote = "; values are kept for this run only";

void LogStoreError(const std::string& sText) {
    Log::Error("KeyValueStore: " + sText);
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

// The file as an SQLite URI that reads it without its shared-memory index, which a
// read-only folder may lack and cannot get: what a cleanly closed game left is all in the file.
std::string FrozenUri(const std::string& sPath) {
    std::string uri = "file:";
    for (const unsigned char c : sPath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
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

int Saturate(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// A write not yet committed: a value to set (Absent: delete the key), or a sum to add.
struct Change {
    explicit Change(std::string key) : sKey(std::move(key)) {}

    std::string sKey;
    StoredValue value;
    bool bAdd = false;
    int iDelta = 0, iFloor = 0;

    // The value after this change, over what was there.
    StoredValue Over(const StoredValue& before) const {
        if (!bAdd)
            return value;
        StoredValue after;
        after.kind = StoredValue::Kind::Integer;
        const std::int64_t base =
            before.kind == StoredValue::Kind::Integer ? before.iValue : std::int64_t(iFloor);
        after.iValue = Saturate(std::max<std::int64_t>(base, iFloor) + iDelta);
        return after;
    }
};

// The one connection behind KeyValueStore.
class Store {
public:
    ~Store() { Close(); }

    void SetDirectory(const std::string& sDirectory) {
        Close();
        if (m_iClaim >= 0)
            ::close(m_iClaim);
        m_iClaim = -1;
        m_mode = Mode::Closed;
        m_sDirectory = sDirectory;
    }

    void Close() {
        // The last chance for what waits: worth a longer wait for another process's lock.
        if (m_db != nullptr && !m_pending.empty())
            sqlite3_busy_timeout(m_db, kClosingBusyTimeoutMs);
        if (m_db != nullptr && !m_pending.empty() && !Commit())
            LogStoreError(std::to_string(m_pending.size()) + " changed values could not be saved" +
                          (m_sPath.empty() ? "" : " to " + m_sPath));
        m_pending.clear();
        CloseFile();
        // The claim lasts as long as the process: reopened, the store is still only read.
        if (m_mode != Mode::InUse)
            m_mode = Mode::Closed;
    }

    void CloseFile() {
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
        StoredValue found = FindStored(sKey);
        for (const Change& change : m_pending)
            if (change.sKey == sKey)
                found = change.Over(found);
        return found;
    }

    StoredValue FindStored(const std::string& sKey) {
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
        Change change(sKey);
        change.value.kind = StoredValue::Kind::Integer;
        change.value.iValue = iValue;
        Apply(std::move(change));
    }

    void Write(const std::string& sKey, const std::string& sValue) {
        Change change(sKey);
        change.value.kind = StoredValue::Kind::Text;
        change.value.sValue = sValue;
        Apply(std::move(change));
    }

    void Delete(const std::string& sKey) { Apply(Change(sKey)); }

    int Add(const std::string& sKey, int iDelta, int iFloor) {
        Change change(sKey);
        change.bAdd = true;
        change.iDelta = iDelta;
        change.iFloor = iFloor;
        Apply(std::move(change));
        const StoredValue now = Find(sKey);
        return now.kind == StoredValue::Kind::Integer ? int(now.iValue) : iFloor;
    }

    bool Retry() {
        EnsureOpen();
        return m_pending.empty() || Commit();
    }

    KeyValueStore::Health Health() {
        EnsureOpen();
        if (m_mode == Mode::InUse)
            return KeyValueStore::Health::InUse;
        if (m_mode == Mode::ReadOnly || m_mode == Mode::Memory)
            return KeyValueStore::Health::ReadOnly;
        return m_pending.empty() ? KeyValueStore::Health::Saving : KeyValueStore::Health::Unsaved;
    }

    void SetCommitHook(void (*hook)()) { m_commitHook = hook; }
    void SetBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

    bool Claim() {
        const fs::path dir = Directory();
        if (dir.empty())
            return true;
        std::error_code ec;
        fs::create_directories(dir, ec);
        const std::string sClaim = (dir / KeyValueStore::kClaimFileName).string();
        const int fd = ::open(sClaim.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder where not even the claim can be made is read-only: EnsureOpen finds out.
        if (fd < 0)
            return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_iClaim = fd;  // held until the process ends
            return true;
        }
        ::close(fd);
        Log::Warning("KeyValueStore: another copy of the game plays on the profile in " +
                     dir.string() + "; this one reads it and saves nothing");
        CloseFile();
        m_mode = Mode::InUse;
        return false;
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

    void Apply(Change change) {
        if (!EnsureOpen())
            return;
        // A later value makes the waiting changes of its key moot.
        if (!change.bAdd)
            std::erase_if(m_pending, [&](const Change& c) { return c.sKey == change.sKey; });
        m_pending.push_back(std::move(change));
        if (Commits())
            Commit();
    }

    // Writes every waiting change in one transaction, taken for writing before anything is
    // read, so a sum is never split by another process. False (the changes kept) when it
    // cannot be committed.
    bool Commits() const { return m_mode == Mode::ReadWrite || m_mode == Mode::Memory; }

    bool Commit() {
        if (!Commits())
            return false;
        if (m_beforeCommit)
            m_beforeCommit();
        bool bOk = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const Change& change : m_pending) {
            if (!bOk)
                break;
            const StoredValue value =
                change.Over(change.bAdd ? FindStored(change.sKey) : StoredValue{});
            bOk = value.kind == StoredValue::Kind::Absent ? Run(m_stmtDelete, change.sKey, nullptr)
                                                          : Run(m_stmtUpsert, change.sKey, &value);
        }
        if (bOk)
            bOk = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!bOk) {
            const std::string sWhy = sqlite3_errmsg(m_db);
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            // One line when saving stops working, not one per write.
            if (!m_bFailing)
                LogStoreError("could not save " + std::to_string(m_pending.size()) +
                              " changed values (" + sWhy + "); they are kept and tried again");
            m_bFailing = true;
            return false;
        }
        if (m_bFailing)
            Log::Line("KeyValueStore: the values that waited are saved");
        m_bFailing = false;
        m_pending.clear();
        ProfileFolder::Flush();
        if (m_commitHook)
            m_commitHook();
        return true;
    }

    bool Run(sqlite3_stmt* stmt, const std::string& sKey, const StoredValue* value) {
        StatementUse use(stmt);
        BindKey(stmt, sKey);
        if (value && value->kind == StoredValue::Kind::Integer)
            sqlite3_bind_int64(stmt, 2, value->iValue);
        else if (value)
            sqlite3_bind_text64(stmt, 2, value->sValue.data(), value->sValue.size(),
                                SQLITE_TRANSIENT, SQLITE_UTF8);
        return sqlite3_step(stmt) == SQLITE_DONE;
    }

    fs::path Directory() const {
        return m_sDirectory.empty() ? fs::path(ProfileFolder::Default()) : fs::path(m_sDirectory);
    }

    bool EnsureOpen() {
        if (m_db != nullptr)
            return true;
        const bool bInUse = m_mode == Mode::InUse;
        const fs::path dir = Directory();
        if (dir.empty()) {
            LogStoreError(std::string("no data folder (") + ProfileFolder::MissingReason() + ")" +
                          kMemoryNote);
            return OpenInMemory(bInUse);
        }
        const std::string sPath = (dir / KeyValueStore::kFileName).string();
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            LogStoreError("cannot create the data folder " + dir.string() + ": " + ec.message() +
                          kMemoryNote);
            return OpenInMemory(bInUse);
        }
        std::string sReason;
        if (!bInUse) {
            OpenStatus status = OpenFile(sPath, false, sReason);
            if (status == OpenStatus::Damaged) {
                std::string sMoved;
                std::string sError;
                if (!MoveAside(sPath, sMoved, sError)) {
                    LogStoreError("store file " + sPath + " is damaged (" + sReason +
                                  ") and could not be moved aside: " + sError + kMemoryNote);
                    return OpenInMemory(false);
                }
                LogStoreError("store file " + sPath + " is damaged (" + sReason +
                              "); moved it aside to " + sMoved + " and started a fresh one");
                status = OpenFile(sPath, false, sReason);
            }
            if (status == OpenStatus::Ok) {
                m_sPath = sPath;
                m_mode = Mode::ReadWrite;
                return true;
            }
            LogStoreError("cannot write store file " + sPath + ": " + sReason +
                          "; reading it as it is, nothing will be saved");
        }
        // What cannot be written is still read: the player keeps seeing their progress.
        if (fs::exists(sPath, ec) &&
            (OpenFile(sPath, true, sReason) == OpenStatus::Ok ||
             OpenFile(FrozenUri(sPath), true, sReason) == OpenStatus::Ok)) {
            m_sPath = sPath;
            m_mode = bInUse ? Mode::InUse : Mode::ReadOnly;
            return true;
        }
        if (fs::exists(sPath, ec))
            LogStoreError("cannot read store file " + sPath + ": " + sReason + kMemoryNote);
        return OpenInMemory(bInUse);
    }

    // The store of last resort: nothing read, nothing kept past the run.
    bool OpenInMemory(bool bInUse) {
        std::string sReason;
        m_mode = bInUse ? Mode::InUse : Mode::Memory;
        if (OpenFile(":memory:", false, sReason) == OpenStatus::Ok)
            return true;
        LogStoreError("cannot open an in-memory store: " + sReason);
        return false;
    }

    OpenStatus OpenFile(const std::string& sPath, bool bReadOnly, std::string& sReason) {
        m_bReadOnlyFile = bReadOnly;
        const int rc = sqlite3_open_v2(sPath.c_str(), &m_db,
                                       bReadOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       nullptr);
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
            CloseFile();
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
        if (bEmpty && m_bReadOnlyFile) {
            sReason = "the file holds no values";
            return OpenStatus::Failed;
        }
        if (!bEmpty && (iVersion != kSchemaVersion || !HasExpectedTable())) {
            sReason = "not a store of this game: unknown schema";
            return OpenStatus::Damaged;
        }
        // A write-ahead log keeps every committed write through a crash or a kill; a full sync
        // keeps it through a power cut too, and the game writes a handful of values per match.
        std::string sMode;
        if (m_bReadOnlyFile) {
            // Nothing to set up in a file this copy only reads.
        } else if ((rc = QueryText("PRAGMA journal_mode = WAL", sMode)) != SQLITE_OK ||
                   (rc = sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr,
                                      nullptr)) != SQLITE_OK)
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
            // A file only read has no use for the writing statements (and may refuse them).
            if (m_bReadOnlyFile && s.stmt != &m_stmtSelect)
                continue;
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

    // Closed until first use; Memory when no file could be used (values last for the run).
    enum class Mode { Closed, ReadWrite, ReadOnly, InUse, Memory };

    std::string m_sDirectory;
    std::string m_sPath;
    Mode m_mode = Mode::Closed;
    bool m_bReadOnlyFile = false;
    std::vector<Change> m_pending;
    bool m_bFailing = false;  // the last commit failed
    void (*m_commitHook)() = nullptr;
    std::function<void()> m_beforeCommit;
    int m_iClaim = -1;  // the claim file, locked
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

int KeyValueStore::AddInt(const std::string& sKey, int iDelta, int iFloor) {
    return TheStore().Add(sKey, iDelta, iFloor);
}

bool KeyValueStore::RetryPending() {
    return TheStore().Retry();
}

KeyValueStore::Health KeyValueStore::health() {
    return TheStore().Health();
}

void KeyValueStore::SetCommitHook(void (*hook)()) {
    TheStore().SetCommitHook(hook);
}

void KeyValueStore::SetBeforeCommit(std::function<void()> hook) {
    TheStore().SetBeforeCommit(std::move(hook));
}

bool KeyValueStore::ClaimProfile() {
    return TheStore().Claim();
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
