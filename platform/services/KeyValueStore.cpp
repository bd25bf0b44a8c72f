#include "platform/services/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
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
constexpr const char* kSetAsidePrefix = "SetAside.";
// A random name each store file is given once, which the pages of its log hold too.
constexpr const char* kStoreNameKey = "StoreName";
// A write-ahead log starts with a header of 32 bytes; the page size is its third word.
constexpr size_t kLogHeaderBytes = 32;
constexpr std::uint32_t kDefaultPageSize = 4096;

void LogStoreError(const std::string& sText) {
    Log::Error("KeyValueStore: " + sText);
}

// A name beside sBase that nothing has yet (sBase, else sBase-2, -3, ...): what is kept aside
// never replaces what an earlier run kept.
std::string UnusedName(const std::string& sBase) {
    std::error_code ec;
    std::string sName = sBase;
    for (int i = 2; fs::exists(sName, ec) || fs::is_symlink(sName, ec); ++i)
        sName = sBase + "-" + std::to_string(i);
    return sName;
}

// Renames a damaged file, with its journal files, to "<file>.damaged-<local time>", so that
// nothing the player had is ever deleted.
bool MoveAside(const std::string& sPath, std::string& sMoved, std::string& sError) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    sMoved = UnusedName(sPath + ".damaged-" + stamp);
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
    // Bytes outside the plain set are percent-encoded, so "a b?" becomes "a%20b%3F"; a bare '?'
    // would start the query part and cut the path short. The loop takes unsigned char because a
    // negative char would print as more than two hex digits.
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
    // The three statements are prepared once and shared by all calls. A select left unreset would
    // keep its read transaction open, and a reset alone keeps the old bindings, so both steps are
    // needed. The statement itself is not owned here: CloseFile finalizes it.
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
    std::string sValue;  // Other: what the value is, in words

    // A number the game can use: every count and choice is a 32-bit integer.
    bool IsNumber() const {
        return kind == Kind::Integer && iValue >= std::numeric_limits<int>::min() &&
               iValue <= std::numeric_limits<int>::max();
    }
    // The value as a log line shows it, cut when long.
    std::string Shown() const {
        constexpr size_t kShown = 40;
        switch (kind) {
            case Kind::Integer:
                return std::to_string(iValue);
            case Kind::Text:
                return "the text \"" + sValue.substr(0, kShown) +
                       (sValue.size() > kShown ? "...\"" : "\"");
            default:
                return sValue;
        }
    }
};

// A write not yet committed: a value to set (Absent: delete the key), a sum to add, or a
// number to raise the stored one to. Sums and maxima are worked out over what is stored when
// they commit, so copies of the game writing one profile merge rather than overwrite.
// Whether a trade may be made over the stored numbers it pays from and moves; what is left to
// pay from after it.
KeyValueStore::TradeResult Judge(const KeyValueStore::Trade& t, const StoredValue& pay,
                                 const StoredValue& step, std::int64_t& left) {
    using Result = KeyValueStore::TradeResult;
    const std::int64_t have = pay.IsNumber() ? pay.iValue : 0;
    const std::int64_t at =
        step.IsNumber() ? std::clamp<std::int64_t>(step.iValue, t.iLow, t.iHigh) : t.iLow;
    left = have - t.iPrice;
    // A value of another kind is never written over: a read sets it aside first.
    const auto unusable = [](const StoredValue& v) {
        return v.kind != StoredValue::Kind::Absent && !v.IsNumber();
    };
    return unusable(pay) || have < t.iPrice  ? Result::TooFew
           : unusable(step) || at != t.iFrom ? Result::Moved
                                             : Result::Done;
}

struct Change {
    // Trade: only in a page, a trade this tab made on its copy, judged again when it commits.
    enum class Op { Set, Add, Raise, Trade };
    explicit Change(std::string key) : sKey(std::move(key)) {}

    std::string sKey;
    Op op = Op::Set;
    StoredValue value;
    int iDelta = 0, iFloor = 0;  // Add
    KeyValueStore::Trade trade;  // Trade; sKey is its sKey

    bool Merges() const { return op != Op::Set; }
    bool Touches(const std::string& sOther) const {
        return sKey == sOther || (op == Op::Trade && trade.sPayKey == sOther);
    }

    // The value after this change, over what was there. A stored value the game cannot use
    // counts as none (it is set aside when the change commits).
    StoredValue Over(const StoredValue& before, const std::string& sOf) const {
        if (op == Op::Set)
            return value;
        StoredValue after;
        after.kind = StoredValue::Kind::Integer;
        const bool bHad = before.IsNumber();
        if (op == Op::Trade) {
            // Read as made until its commit says otherwise.
            after.iValue = sOf == sKey ? trade.iTo : (bHad ? before.iValue : 0) - trade.iPrice;
            return after;
        }
        if (op == Op::Raise) {
            after.iValue = bHad ? std::max(before.iValue, value.iValue) : value.iValue;
            return after;
        }
        // Both sides are within 32 bits here, so the sum cannot overflow its 64.
        const std::int64_t base = std::max<std::int64_t>(bHad ? before.iValue : iFloor, iFloor);
        after.iValue = std::clamp<std::int64_t>(base + iDelta, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max());
        return after;
    }
};

// The journal of changes a closing copy could not commit (another process held the file past
// the wait): one line each, applied by the next start.
//   add DELTA FLOOR KEY | raise VALUE KEY | int VALUE KEY | text HEX KEY | delete KEY
std::string JournalLine(const Change& c) {
    if (c.op == Change::Op::Add)
        return "add " + std::to_string(c.iDelta) + " " + std::to_string(c.iFloor) + " " + c.sKey;
    if (c.op == Change::Op::Raise)
        return "raise " + std::to_string(c.value.iValue) + " " + c.sKey;
    if (c.value.kind == StoredValue::Kind::Integer)
        return "int " + std::to_string(c.value.iValue) + " " + c.sKey;
    if (c.value.kind == StoredValue::Kind::Absent)
        return "delete " + c.sKey;
    std::string hex;
    for (const unsigned char ch : c.value.sValue) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", ch);
        hex += two;
    }
    return "text " + (hex.empty() ? std::string("-") : hex) + " " + c.sKey;
}

bool ReadJournalLine(const std::string& sLine, Change& out) {
    std::istringstream in(sLine);
    std::string op;
    in >> op;
    auto readInt = [&in](int& v) {
        std::int64_t n = 0;
        if (!(in >> n) || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max())
            return false;
        v = int(n);
        return true;
    };
    int a = 0, b = 0;
    std::string hex;
    if (op == "add" && readInt(a) && readInt(b)) {
        out.op = Change::Op::Add;
        out.iDelta = a;
        out.iFloor = b;
    } else if ((op == "raise" || op == "int") && readInt(a)) {
        out.op = op == "raise" ? Change::Op::Raise : Change::Op::Set;
        out.value.kind = StoredValue::Kind::Integer;
        out.value.iValue = a;
    } else if (op == "text" && (in >> hex) && (hex == "-" || hex.size() % 2 == 0)) {
        out.value.kind = StoredValue::Kind::Text;
        for (size_t i = 0; hex != "-" && i < hex.size(); i += 2) {
            unsigned v = 0;
            const auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
            if (ec != std::errc() || ptr != hex.data() + i + 2)
                return false;
            out.value.sValue += char(v);
        }
    } else if (op != "delete") {
        return false;
    }
    in >> std::ws;
    std::getline(in, out.sKey);
    return !out.sKey.empty();
}

// The one connection behind KeyValueStore.
class Store {
public:
    ~Store() { Close(); }

    void SetDirectory(const std::string& sDirectory) {
        Close();
        m_sDirectory = sDirectory;
        m_bSetAside = false;
        m_unmoved.clear();
        m_asideInTurn.clear();
    }

    void Close() {
        // The last chance for what waits: worth a longer wait for another process's lock.
        if (m_db != nullptr && !m_pending.empty())
            sqlite3_busy_timeout(m_db, kClosingBusyTimeoutMs);
        if (m_db != nullptr && !m_pending.empty() && !Commit())
            KeepInJournal();
        m_pending.clear();
        CloseFile();
        m_mode = Mode::Closed;
    }

    void CloseFile() {
        for (sqlite3_stmt** stmt : {&m_stmtSelect, &m_stmtUpsert, &m_stmtDelete, &m_stmtRename}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close(m_db);
        m_db = nullptr;
        m_sPath.clear();
    }

    // Opens the store if needed. The answer is empty when the values live in memory.
    const std::string& Path() {
        EnsureOpen();
        return m_sPath;
    }

    StoredValue Find(const std::string& sKey) {
        StoredValue found = FindStored(sKey);
        for (const Change& change : m_pending)
            if (change.Touches(sKey))
                found = change.Over(found, sKey);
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
                found.sValue =
                    sqlite3_column_type(m_stmtSelect, 0) == SQLITE_FLOAT
                        ? "the fraction " + std::to_string(sqlite3_column_double(m_stmtSelect, 0))
                        : "a blob of " + std::to_string(sqlite3_column_bytes(m_stmtSelect, 0)) +
                              " bytes";
        }
        return found;
    }

    // Moves a stored value the game cannot use out of its key, to "SetAside.<key>", so that
    // nothing the player had is overwritten; says so once per key and run.
    void SetAside(const std::string& sKey, const StoredValue& found, const char* sWanted) {
        m_bSetAside = true;
        std::string sAside = std::string(kSetAsidePrefix) + sKey;
        for (int i = 2; FindStored(sAside).kind != StoredValue::Kind::Absent; ++i)
            sAside = std::string(kSetAsidePrefix) + sKey + "." + std::to_string(i);
        bool bMoved = false;
        if (Commits() && m_stmtRename != nullptr && ProfileFolder::InTurn()) {
            StatementUse use(m_stmtRename);
            BindKey(m_stmtRename, sKey);
            sqlite3_bind_text64(m_stmtRename, 2, sAside.data(), sAside.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            bMoved = sqlite3_step(m_stmtRename) == SQLITE_DONE;
        }
        // A value that stays (the file cannot be changed now) is said once a run, not per read.
        if (!bMoved && std::find(m_unmoved.begin(), m_unmoved.end(), sKey) != m_unmoved.end())
            return;
        if (!bMoved)
            m_unmoved.push_back(sKey);
        else
            std::erase(m_unmoved, sKey);
        LogStoreError("\"" + sKey + "\" holds " + found.Shown() + ", not " + sWanted +
                      (bMoved ? "; set aside as \"" + sAside + "\""
                              : "; read as absent (the file cannot be changed now)"));
    }

    // A stored value for a read of one kind: the other kinds, and numbers past 32 bits, are
    // set aside and read as absent.
    StoredValue Usable(const std::string& sKey, bool bNumber) {
        StoredValue found = Find(sKey);
        const bool bFits = bNumber ? found.IsNumber() : found.kind == StoredValue::Kind::Text;
        if (bFits || found.kind == StoredValue::Kind::Absent)
            return found;
        if (FindStored(sKey).kind != found.kind)
            return {};
        if (m_mode == Mode::ReadWrite && !ProfileFolder::InTurn()) {
            // In a page the tab's copy is changed only in the page's turn: it goes aside then.
            if (std::find(m_asideInTurn.begin(), m_asideInTurn.end(), std::pair(sKey, bNumber)) ==
                m_asideInTurn.end())
                m_asideInTurn.emplace_back(sKey, bNumber);
            m_bAwaitingTurn = true;
            ProfileFolder::AskTurn();
            return {};
        }
        SetAside(sKey, found, bNumber ? "a whole number of 32 bits" : "a text");
        return {};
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

    // A new Change has a value of kind Absent, which Commit turns into a delete.
    void Delete(const std::string& sKey) { Apply(Change(sKey)); }

    int Add(const std::string& sKey, int iDelta, int iFloor) {
        Change change(sKey);
        change.op = Change::Op::Add;
        change.iDelta = iDelta;
        change.iFloor = iFloor;
        return Merge(std::move(change), iFloor);
    }

    int Raise(const std::string& sKey, int iValue) {
        Change change(sKey);
        change.op = Change::Op::Raise;
        change.value.kind = StoredValue::Kind::Integer;
        change.value.iValue = iValue;
        return Merge(std::move(change), iValue);
    }

    // Unlike the other writes, a trade is never kept to try again: whether it may be made
    // depends on what is stored when it commits, so it is made now or not at all (in a page,
    // judged now and again in the page's turn).
    KeyValueStore::TradeResult MakeTrade(const KeyValueStore::Trade& t) {
        using Result = KeyValueStore::TradeResult;
        if (!EnsureOpen() || !Commits())
            return Result::Unsaved;
        std::int64_t left = 0;
        if (m_mode == Mode::ReadWrite && !ProfileFolder::InTurn()) {
            // In a page the tab judges the trade on its copy now, and again over what the
            // browser keeps when it commits in the page's turn (another tab may trade first).
            const Result result = Judge(t, Find(t.sPayKey), Find(t.sKey), left);
            if (result == Result::Done) {
                Change change(t.sKey);
                change.op = Change::Op::Trade;
                change.trade = t;
                Apply(std::move(change));
            }
            return result;
        }
        if (!m_pending.empty() && !Commit())
            return Result::Unsaved;
        if (m_beforeCommit)
            m_beforeCommit();
        if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Result::Unsaved;
        Result result = Judge(t, FindStored(t.sPayKey), FindStored(t.sKey), left);
        if (result == Result::Done &&
            (!RunTrade(t, left) ||
             sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK))
            result = Result::Unsaved;
        if (result != Result::Done) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
        AfterCommit();
        return result;
    }

    bool RunTrade(const KeyValueStore::Trade& t, std::int64_t left) {
        StoredValue paid, moved;
        paid.kind = moved.kind = StoredValue::Kind::Integer;
        paid.iValue = left;
        moved.iValue = t.iTo;
        return Run(m_stmtUpsert, t.sPayKey, &paid) && Run(m_stmtUpsert, t.sKey, &moved);
    }

    // True when nothing waits any more, which includes having had nothing to save.
    bool Retry() {
        EnsureOpen();
        return m_pending.empty() || Commit();
    }

    KeyValueStore::Health Health() {
        EnsureOpen();
        if (m_mode == Mode::ReadOnly || m_mode == Mode::Memory)
            return KeyValueStore::Health::ReadOnly;
        if (!m_pending.empty() && !m_bAwaitingTurn)
            return KeyValueStore::Health::Unsaved;
        return m_bSetAside ? KeyValueStore::Health::SetAside : KeyValueStore::Health::Saving;
    }

    // The page's turn (web/pre.js): the file is let go, the page puts what the browser keeps
    // in its place, then the changes that wait are committed over it and the file let go
    // again, whole, for the page to hand back; the page then says whether the browser took it.
    void Release() {
        if (m_mode == Mode::ReadWrite || m_mode == Mode::ReadOnly) {
            CloseFile();
            m_mode = Mode::Closed;
        }
    }

    void Turn() {
        m_bAwaitingTurn = false;
        if (EnsureOpen()) {
            for (const auto& [sKey, bNumber] : std::exchange(m_asideInTurn, {}))
                Usable(sKey, bNumber);
            if (!m_pending.empty())
                Commit();
        }
        Release();
    }

    void Kept(bool bKept) {
        m_bAwaitingTurn = false;
        if (!bKept) {
            // The tab's copy is back to what the browser keeps: the changes wait again, for
            // the next write or scene load to ask for a turn.
            m_pending.insert(m_pending.begin(), std::make_move_iterator(m_unkept.begin()),
                             std::make_move_iterator(m_unkept.end()));
            if (!m_bFailing && !m_pending.empty())
                LogStoreError("the browser's storage did not take " +
                              std::to_string(m_pending.size()) +
                              " changed values; they are kept and tried again");
            m_bFailing = true;
        }
        m_unkept.clear();
    }

    void SetCommitHook(void (*hook)()) { m_commitHook = hook; }
    void SetBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

private:
    enum class OpenStatus { Ok, Damaged, Busy, Failed };

    // The key is parameter 1 in all three statements. SQLITE_TRANSIENT makes SQLite take its own
    // copy, so the string need not outlive the call.
    static void BindKey(sqlite3_stmt* stmt, const std::string& sKey) {
        sqlite3_bind_text64(stmt, 1, sKey.data(), sKey.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    static OpenStatus Classify(int rc) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            return OpenStatus::Busy;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenStatus::Damaged
                                                                     : OpenStatus::Failed;
    }

    void Apply(Change change) {
        if (!EnsureOpen())
            return;
        // A later value makes the waiting changes of its key moot.
        if (!change.Merges())
            std::erase_if(m_pending, [&](const Change& c) {
                return c.sKey == change.sKey && c.op != Change::Op::Trade;
            });
        m_pending.push_back(std::move(change));
        if (Commits())
            Commit();
    }

    int Merge(Change change, int iAbsent) {
        const std::string sKey = change.sKey;
        Apply(std::move(change));
        const StoredValue now = Find(sKey);
        return now.IsNumber() ? int(now.iValue) : iAbsent;
    }

    // Keeps what could not be committed before the store closes in the journal, for the next
    // start to apply; one write of whole lines, so copies closing at once do not mix theirs.
    void KeepInJournal() {
        const std::string sWhat = std::to_string(m_pending.size()) + " changed values";
        const std::string sJournal = JournalPath();
        std::string lines;
        for (const Change& change : m_pending)
            // A trade is made in its commit or not at all.
            if (change.op != Change::Op::Trade)
                lines += JournalLine(change) + "\n";
        const int fd =
            sJournal.empty() || m_mode != Mode::ReadWrite
                ? -1
                : ::open(sJournal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const bool bKept =
            fd >= 0 &&
            ::write(fd, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()) &&
            ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (bKept && !m_sTakenJournal.empty())
            ::unlink(m_sTakenJournal.c_str());
        m_sTakenJournal.clear();
        if (bKept)
            LogStoreError(sWhat + " could not be saved to " + m_sPath +
                          " (another process held it); kept in " + sJournal +
                          " for the next start");
        else
            LogStoreError(sWhat + " could not be saved" +
                          (m_sPath.empty() ? "" : " to " + m_sPath));
    }

    std::string JournalPath() const {
        const fs::path dir = Directory();
        return dir.empty() ? std::string() : (dir / KeyValueStore::kJournalFileName).string();
    }

    // A journal left by a copy that closed behind another's lock: its changes go first, and
    // the file goes once they are committed (or kept in a journal again).
    void TakeJournal() {
        const std::string sJournal = JournalPath();
        std::error_code ec;
        if (sJournal.empty() || !fs::exists(sJournal, ec))
            return;
        // Renamed first: of two copies starting at once, one takes it.
        const std::string sTaken = sJournal + ".taken-" + std::to_string(::getpid());
        if (::rename(sJournal.c_str(), sTaken.c_str()) != 0)
            return;
        std::ifstream in(sTaken);
        std::vector<Change> changes;
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            Change change{std::string()};
            if (ReadJournalLine(line, change))
                changes.push_back(std::move(change));
            else
                LogStoreError(sJournal + ": line " + std::to_string(lineNo) +
                              " is not a change; left out");
        }
        Log::Notice("KeyValueStore: applying " + std::to_string(changes.size()) +
                    " changed values an earlier run kept in " + sJournal);
        m_pending.insert(m_pending.begin(), std::make_move_iterator(changes.begin()),
                         std::make_move_iterator(changes.end()));
        m_sTakenJournal = sTaken;
        Commit();
    }

    // Writes every waiting change in one transaction, taken for writing before anything is
    // read, so a sum is never split by another process. False (the changes kept) when it
    // cannot be committed.
    bool Commits() const { return m_mode == Mode::ReadWrite || m_mode == Mode::Memory; }

    bool Commit() {
        if (!Commits())
            return false;
        // In a page the file is this tab's copy of what the browser keeps: changes are committed
        // in the page's turn, over what the browser holds then (ProfileFolder).
        if (m_mode == Mode::ReadWrite && !ProfileFolder::InTurn()) {
            m_bAwaitingTurn = true;
            ProfileFolder::AskTurn();
            return false;
        }
        if (m_beforeCommit)
            m_beforeCommit();
        bool bOk = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const Change& change : m_pending) {
            if (!bOk)
                break;
            if (change.op == Change::Op::Trade) {
                std::int64_t left = 0;
                if (Judge(change.trade, FindStored(change.trade.sPayKey), FindStored(change.sKey),
                          left) == KeyValueStore::TradeResult::Done)
                    bOk = RunTrade(change.trade, left);
                else
                    Log::Line("KeyValueStore: a trade for \"" + change.sKey +
                              "\" made in this tab is not made: another tab traded first");
                continue;
            }
            StoredValue stored;
            if (change.Merges()) {
                stored = FindStored(change.sKey);
                if (stored.kind != StoredValue::Kind::Absent && !stored.IsNumber())
                    SetAside(change.sKey, stored, "a whole number of 32 bits");
            } else if (std::find(m_unmoved.begin(), m_unmoved.end(), change.sKey) !=
                       m_unmoved.end()) {
                // Read as absent when it could not be moved: it goes aside before it is replaced.
                stored = FindStored(change.sKey);
                if (stored.kind != StoredValue::Kind::Absent)
                    SetAside(change.sKey, stored, "a value of the kind the game reads");
            }
            const StoredValue value = change.Over(stored, change.sKey);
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
#ifdef __EMSCRIPTEN__
        // Committed to this tab's copy; kept once the browser has taken it (Kept).
        m_unkept.insert(m_unkept.end(), std::make_move_iterator(m_pending.begin()),
                        std::make_move_iterator(m_pending.end()));
#endif
        m_pending.clear();
        if (!m_sTakenJournal.empty())
            ::unlink(m_sTakenJournal.c_str());
        m_sTakenJournal.clear();
        AfterCommit();
        return true;
    }

    // Carries a commit to where the profile persists.
    void AfterCommit() {
        if (m_commitHook)
            m_commitHook();
    }

    // A null value means the delete statement, which has no second parameter. Deleting a key that
    // is not there also ends in SQLITE_DONE and counts as success.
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
        const fs::path dir = Directory();
        if (dir.empty()) {
            LogStoreError(std::string("no data folder (") + ProfileFolder::MissingReason() + ")" +
                          kMemoryNote);
            return OpenInMemory();
        }
        const std::string sPath = (dir / KeyValueStore::kFileName).string();
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            LogStoreError("cannot create the data folder " + dir.string() + ": " + ec.message() +
                          kMemoryNote);
            return OpenInMemory();
        }
        if (fs::is_directory(sPath, ec)) {
            LogStoreError("store file " + sPath + " is a folder, not a file; it is left as it is" +
                          kMemoryNote);
            return OpenInMemory();
        }
        const bool bEmptyFile = fs::exists(sPath, ec) && fs::file_size(sPath, ec) == 0;
        const bool bLoneLog = KeepLoneLog(sPath);
        if (!bLoneLog && bEmptyFile)
            LogStoreError("store file " + sPath +
                          " is empty (0 bytes); a fresh store starts in it");
        std::string sReason;
        if (!bLoneLog && !bEmptyFile && !KeepForeignLog(sPath)) {
            // The file alone is still the player's: read without the log that cannot go.
            if (OpenFile(FrozenUri(sPath), true, sReason) == OpenStatus::Ok) {
                m_sPath = sPath;
                m_mode = Mode::ReadOnly;
                return true;
            }
            return OpenInMemory();
        }
        OpenStatus status = OpenFile(sPath, false, sReason);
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
            status = OpenFile(sPath, false, sReason);
        }
        if (status == OpenStatus::Ok) {
            m_sPath = sPath;
            m_mode = Mode::ReadWrite;
            NameStore();
            TakeJournal();
            return true;
        }
        if (status == OpenStatus::Busy)
            LogStoreError("store file " + sPath + " stayed locked by another process past " +
                          std::to_string(kBusyTimeoutMs) + " ms; reading it as it is, nothing " +
                          "will be saved this run");
        else
            LogStoreError("cannot write store file " + sPath + ": " + sReason +
                          "; reading it as it is, nothing will be saved");
        // What cannot be written is still read: the player keeps seeing their progress.
        if (fs::exists(sPath, ec) &&
            (OpenFile(sPath, true, sReason) == OpenStatus::Ok ||
             OpenFile(FrozenUri(sPath), true, sReason) == OpenStatus::Ok)) {
            m_sPath = sPath;
            m_mode = Mode::ReadOnly;
            return true;
        }
        if (fs::exists(sPath, ec))
            LogStoreError("cannot read store file " + sPath + ": " + sReason + kMemoryNote);
        return OpenInMemory();
    }

    // A write-ahead log beside a missing or empty file holds the profile's last writes, and
    // SQLite would delete it on opening: it is kept aside first, then read back into a file of
    // one blank page (the log's own pages take its place). True when there was such a log.
    bool KeepLoneLog(const std::string& sPath) {
        const std::string sLog = sPath + "-wal";
        std::error_code ec;
        const bool bNoFile = !fs::exists(sPath, ec) || fs::file_size(sPath, ec) == 0;
        if (!bNoFile || !fs::exists(sLog, ec) || fs::file_size(sLog, ec) < kLogHeaderBytes)
            return false;
        const std::string sCopy = UnusedName(sLog + ".kept");
        fs::copy_file(sLog, sCopy, ec);
        if (ec) {
            // Not even a copy: leave both alone and use neither.
            LogStoreError("found " + sLog + " without its store file and cannot keep a copy (" +
                          ec.message() + "); it is left as it is");
            return true;
        }
        unsigned char head[kLogHeaderBytes] = {};
        std::ifstream(sLog, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
        const std::uint32_t pageSize = std::uint32_t(head[8]) << 24 | std::uint32_t(head[9]) << 16 |
                                       std::uint32_t(head[10]) << 8 | head[11];
        if (pageSize == kDefaultPageSize)
            std::ofstream(sPath, std::ios::binary | std::ios::trunc) << std::string(pageSize, '\0');
        LogStoreError("found " + sLog + " without its store file; a copy is kept as " + sCopy +
                      (pageSize == kDefaultPageSize ? " and its values are read back"
                                                    : " (its pages are of another size)"));
        m_bSetAside = true;
        return true;
    }

    // A write-ahead log beside a named store file whose pages hold another name (or none, or
    // cannot be read) was written for another file, such as one copied in from another
    // profile: SQLite would read its pages over this file's and write them into it at the next
    // checkpoint. It is kept aside unread. A file without a name (written before the store named
    // its files) cannot tell, and its log is read as it is. False when such a log cannot be
    // moved aside.
    bool KeepForeignLog(const std::string& sPath) {
        const std::string sLog = sPath + "-wal";
        std::error_code ec;
        if (!fs::exists(sLog, ec) || fs::file_size(sLog, ec) < kLogHeaderBytes)
            return true;
        const std::optional<std::string> name = ReadStoreName(FrozenUri(sPath));
        const std::optional<std::string> logged = ReadStoreName(sPath);
        if (!name || name->empty() || !logged || logged == name)
            return true;
        const std::string sKept = UnusedName(sLog + ".kept");
        fs::rename(sLog, sKept, ec);
        if (ec) {
            LogStoreError("found " + sLog + ", a log written for another store file, and cannot " +
                          "move it aside (" + ec.message() + "); " + sPath +
                          " is read without it, nothing will be saved");
            return false;
        }
        // The shared-memory index describes the log that went; SQLite builds a new one.
        fs::remove(sPath + "-shm", ec);
        LogStoreError("found " + sLog + ", a log written for another store file (another " +
                      "profile's); it is kept aside unread as " + sKept);
        m_bSetAside = true;
        return true;
    }

    // The store's name in a file (a path, read through its log, or a frozen URI, read without
    // it): empty when it has none or its pages do not hold a store; none when it cannot be read
    // now (locked, or a read-only folder without the log's index), which tells nothing.
    static std::optional<std::string> ReadStoreName(const std::string& sUri) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> name;
        int rc =
            sqlite3_open_v2(sUri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_busy_timeout(db, kBusyTimeoutMs)) == SQLITE_OK &&
            (rc = sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt,
                                     nullptr)) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, kStoreNameKey, -1, SQLITE_STATIC);
            rc = sqlite3_step(stmt);
        }
        if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT)
            name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else if (rc == SQLITE_ROW || rc == SQLITE_DONE || Classify(rc) == OpenStatus::Damaged ||
                 (rc & 0xff) == SQLITE_ERROR)
            name = std::string();
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return name;
    }

    // Names the file once, with a random name no other file has, so that a log copied in
    // beside it from another file is known by the name its pages hold. Never renamed: of two
    // copies naming a new file at once, the first name stays.
    void NameStore() {
        if (!ProfileFolder::InTurn() || FindStored(kStoreNameKey).kind != StoredValue::Kind::Absent)
            return;
        std::random_device random;
        char name[17];
        std::snprintf(name, sizeof name, "%08x%08x", unsigned(random()), unsigned(random()));
        const std::string sql = std::string("INSERT INTO prefs (key, value) VALUES ('") +
                                kStoreNameKey + "', '" + name + "') ON CONFLICT (key) DO NOTHING";
        // Unnamed (behind another process's lock) is only unnamed until the next start.
        sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    // The store of last resort: nothing read, nothing kept past the run.
    bool OpenInMemory() {
        std::string sReason;
        m_mode = Mode::Memory;
        if (OpenFile(":memory:", false, sReason) == OpenStatus::Ok)
            return true;
        LogStoreError("cannot open an in-memory store: " + sReason);
        return false;
    }

    // On anything but Ok the connection is closed again, so m_db is non-null afterwards only for a
    // store whose statements are ready. EnsureOpen depends on this when it takes a non-null m_db
    // as open.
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
            // SQLite usually hands out a connection even when opening fails, and its message is
            // the more precise one; without a connection only the code can be explained.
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
            {&m_stmtRename, "UPDATE prefs SET key = ?2 WHERE key = ?1"},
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

    // Demands exactly the two columns, in this order, with these types and key positions. A
    // missing table yields no rows and fails the final count; a third column fails the bound check
    // before it could index past the array.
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
        // No row at all returns SQLITE_DONE, which callers comparing with SQLITE_OK treat as a
        // failure. The reader must copy what it needs, because finalizing ends the life of column
        // pointers.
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
    enum class Mode { Closed, ReadWrite, ReadOnly, Memory };

    std::string m_sDirectory;
    std::string m_sPath;
    Mode m_mode = Mode::Closed;
    bool m_bReadOnlyFile = false;
    std::vector<Change> m_pending;
    std::vector<Change> m_unkept;        // in a page: committed, not yet kept by the browser
    bool m_bAwaitingTurn = false;        // in a page: the changes wait for the page's turn
    bool m_bFailing = false;             // the last commit failed
    bool m_bSetAside = false;            // a stored value or a lone log was set aside this run
    std::vector<std::string> m_unmoved;  // keys read as absent that could not be set aside
    // In a page: keys read as absent outside a turn, to set aside in the next (and whether a
    // number was read).
    std::vector<std::pair<std::string, bool>> m_asideInTurn;
    std::string m_sTakenJournal;  // a journal whose changes wait in m_pending
    void (*m_commitHook)() = nullptr;
    std::function<void()> m_beforeCommit;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmtSelect = nullptr;
    sqlite3_stmt* m_stmtUpsert = nullptr;
    sqlite3_stmt* m_stmtDelete = nullptr;
    sqlite3_stmt* m_stmtRename = nullptr;
};

// Built on first use and destroyed at normal program exit, where the destructor's Close makes a
// last attempt to save what waits.
Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

int KeyValueStore::GetInt(const std::string& sKey, int iDefault) {
    const StoredValue found = TheStore().Usable(sKey, true);
    return found.kind == StoredValue::Kind::Absent ? iDefault : static_cast<int>(found.iValue);
}

void KeyValueStore::SetInt(const std::string& sKey, int iValue) {
    TheStore().Write(sKey, iValue);
}

int KeyValueStore::AddInt(const std::string& sKey, int iDelta, int iFloor) {
    return TheStore().Add(sKey, iDelta, iFloor);
}

int KeyValueStore::RaiseInt(const std::string& sKey, int iValue) {
    return TheStore().Raise(sKey, iValue);
}

KeyValueStore::TradeResult KeyValueStore::MakeTrade(const Trade& trade) {
    return TheStore().MakeTrade(trade);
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

std::string KeyValueStore::GetString(const std::string& sKey, const std::string& sDefault) {
    StoredValue found = TheStore().Usable(sKey, false);
    return found.kind == StoredValue::Kind::Absent ? sDefault : std::move(found.sValue);
}

void KeyValueStore::SetString(const std::string& sKey, const std::string& sValue) {
    TheStore().Write(sKey, sValue);
}

bool KeyValueStore::HasKey(const std::string& sKey) {
    // A value of any type counts, including one that neither GetInt nor GetString would return.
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

#ifdef __EMSCRIPTEN__
void crownkeep_store_release() {
    TheStore().Release();
}

void crownkeep_store_turn() {
    TheStore().Turn();
}

void crownkeep_store_kept(int bKept) {
    TheStore().Kept(bKept != 0);
}
#endif
