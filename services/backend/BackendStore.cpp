/*
 * Keeps the back-end's accounts, sessions, player data, items, balances and receipts in one SQLite
 * database. Open checks the file, sets up the log and the tables, and may start a thread that
 * copies the log back into the file; Close takes all of it down. The data methods get a cached
 * statement from Prepare, bind their values in the order of the question marks, and step it. Begin
 * and Commit group their writes, and a flag raised by writes to items, balances, receipts and
 * purchase counts makes Commit flush the log as well. Errors leave as StoreError with a code for
 * the caller. Callers must take turns, since no lock here guards the statement cache or that flag.
 */
#include "services/backend/BackendStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "services/backend/RecordCodec.h"
#include "services/backend/RewardStore.h"

namespace Services {

namespace {

// Runs at each Open, so every statement has to bear repetition. IF NOT EXISTS leaves a table that
// is already there as it is: a column added here reaches new files but not existing ones. The
// primary keys carry rules the methods rely on, such as one account per identity and one row per
// order id.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id TEXT PRIMARY KEY, display_name TEXT NOT NULL DEFAULT '', avatar_url TEXT NOT NULL DEFAULT '',
  created_ms INTEGER NOT NULL, banned INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,
  data_version INTEGER NOT NULL DEFAULT 0, purchase_cents INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS identities(
  kind TEXT NOT NULL, value TEXT NOT NULL, account_id TEXT NOT NULL, PRIMARY KEY(kind, value));
CREATE INDEX IF NOT EXISTS identities_account ON identities(account_id);
CREATE TABLE IF NOT EXISTS sessions(
  ticket_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, expires_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_data(
  account_id TEXT NOT NULL, read_only INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
  permission INTEGER NOT NULL, updated_ms INTEGER NOT NULL, PRIMARY KEY(account_id, read_only, key));
CREATE TABLE IF NOT EXISTS inventory(
  instance_id TEXT PRIMARY KEY, account_id TEXT NOT NULL, item_id TEXT NOT NULL, record TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS inventory_account ON inventory(account_id, item_id);
CREATE TABLE IF NOT EXISTS currency(
  account_id TEXT NOT NULL, code TEXT NOT NULL, balance INTEGER NOT NULL, PRIMARY KEY(account_id, code));
CREATE TABLE IF NOT EXISTS statistics(
  account_id TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY(account_id, name));
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics(name, value);
CREATE TABLE IF NOT EXISTS friends(
  account_id TEXT NOT NULL, friend_id TEXT NOT NULL, via_social INTEGER NOT NULL,
  PRIMARY KEY(account_id, friend_id));
CREATE TABLE IF NOT EXISTS receipts(
  order_id TEXT PRIMARY KEY, account_id TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS purchase_counts(
  account_id TEXT NOT NULL, product_id TEXT NOT NULL, count INTEGER NOT NULL,
  PRIMARY KEY(account_id, product_id));
CREATE TABLE IF NOT EXISTS events(
  account_id TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL, created_ms INTEGER NOT NULL);
)sql";

// SQLite may put detail in the higher bits of a result code, and the mask leaves the primary code.
// A failed read, for example, is 266, and 266 & 0xff is 10, SQLITE_IOERR, so it counts as damage.
// Busy, locked and full become ServiceUnavailable; the rest, broken constraints among them, become
// InternalError.
BackendErrorCode CodeFor(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return BackendErrorCode::DataStoreDamaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
            return BackendErrorCode::ServiceUnavailable;
        default:
            return BackendErrorCode::InternalError;
    }
}

// Counts from the epoch of TimePoint's clock; the cast fits milliseconds to whatever tick that
// clock uses.
TimePoint FromMs(int64_t ms) {
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(ms)));
}

}  // namespace

// One compiled statement, kept for reuse in the store's cache. Use runs in a fixed order: Prepare
// hands it out reset, Bind fills the parameters from left to right, then Step or Run executes it.
// It owns the SQLite handle, so it must be destroyed before the connection closes.
class BackendStore::Statement {
public:
    Statement(BackendStore& store, sqlite3_stmt* stmt) : store_(store), stmt_(stmt) {}
    ~Statement() { sqlite3_finalize(stmt_); }

    // A reset alone keeps the old bindings, so they are cleared too; otherwise a value from the
    // previous use could slip into a parameter that was not bound again.
    Statement& Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        index_ = 0;
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as the text of j.dump()
    // may be gone before the statement runs. The length is passed along, which keeps zero bytes
    // inside the text. Parameters count from 1, hence the increment before use; columns in Text
    // and Int count from 0.
    Statement& Bind(const std::string& s) {
        Check(sqlite3_bind_text(stmt_, ++index_, s.data(), static_cast<int>(s.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int64_t v) {
        Check(sqlite3_bind_int64(stmt_, ++index_, v));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Fail always throws, so no path runs off the end without a value.
        store_.Fail(rc, "step");
    }
    // For statements whose rows do not matter. The reset at the end leaves nothing pending on the
    // connection.
    void Run() {
        while (Step()) {
        }
        sqlite3_reset(stmt_);
    }
    // SQLite's pointer is good only until the next step or reset, so the text is copied out at
    // once. NULL reads as an empty string.
    std::string Text(int col) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    // Ends a read that stopped at a row. Without it the statement stays active and holds its view
    // of the database open, which keeps checkpoints from finishing. A loop that steps until false
    // needs no call, since the statement has then ended by itself.
    void Done() { sqlite3_reset(stmt_); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) store_.Fail(rc, "bind");
    }
    BackendStore& store_;
    sqlite3_stmt* stmt_;
    // Number of the parameter bound last; 0 after Reset.
    int index_ = 0;
};

BackendStore::BackendStore() = default;
BackendStore::~BackendStore() {
    Close();
}

// The order matters. The checkpoint thread goes first, so its connection is closed before this
// one. The statements go next, because sqlite3_close refuses a connection that still has any and
// would leave it open. A second call finds nothing to do, which lets Open and the destructor call
// it freely.
void BackendStore::Close() {
    StopCheckpoints();
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The message comes from the connection's latest error, so call it right after the failing call,
// before another SQLite call replaces the text. With no connection, the general text for the code
// is used.
void BackendStore::Fail(int rc, const char* what) {
    std::string msg = std::string("data file ") + what +
                      " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    throw StoreError(CodeFor(rc), msg);
}

// Takes a string of several statements, as kSchema is, which Prepare cannot. SQLite allocates the
// error text, so it is copied and freed before the throw.
void BackendStore::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw StoreError(CodeFor(rc), "data file: " + msg);
    }
}

// Returns false with a reason rather than throwing StoreError, and leaves the store closed in that
// case. An earlier database is closed first, so the store can be opened again on another path.
bool BackendStore::Open(const std::string& path, std::string* error) {
    Close();
    // SQLite takes an empty file for a new database; an existing empty data
    // file is a lost one, and starting afresh would hide every account.
    std::error_code ec;
    // A path that does not exist passes this test, and the open below creates the file.
    if (path != ":memory:" && std::filesystem::exists(path, ec) &&
        std::filesystem::file_size(path, ec) == 0 && !ec) {
        if (error) *error = "backend data file '" + path + "' cannot be used: it is empty (damaged or cut short)";
        return false;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    // SQLite can hand back a connection even when opening fails, so Close is needed on this path
    // too. It also stops the checkpoint thread if a step after StartCheckpoints throws.
    auto failWith = [&](const std::string& why) {
        if (error) *error = "backend data file '" + path + "' cannot be used: " + why;
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return failWith(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // Another connection's lock is waited for up to 2 seconds before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    try {
        // A damaged or foreign file shows here, before any request touches it.
        Statement& check = Prepare("PRAGMA quick_check");
        check.Reset();
        // A sound file answers with the single row "ok". Otherwise the rows describe problems, and
        // the first one is enough for the message.
        std::string verdict = check.Step() ? check.Text(0) : "no answer";
        // The check has to end here: SQLite will not switch to WAL while another statement is
        // still reading.
        check.Done();
        if (verdict != "ok") return failWith("damaged (" + verdict + ")");
        Exec("PRAGMA journal_mode=WAL");
        // Every commit survives the server process dying (the log is written
        // before the caller hears back); commits that changed balances, items or
        // receipts are also flushed to the disk, so they survive a power cut.
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        Exec(kSchema);
        // Comes after the switch to WAL, as the second connection has to find the log in use.
        StartCheckpoints(path);
        RewardStore::CreateTables(db_);
    } catch (const StoreError& e) {
        std::string why = e.what();
        // Corrupt files, foreign files, read errors and files that cannot be opened get the
        // "damaged" wording. A locked file or a full disk is reported with its own reason, so that
        // an operator does not discard good data.
        if (e.code == BackendErrorCode::DataStoreDamaged ||
            why.find("not a database") != std::string::npos)
            return failWith("damaged or not a database (" + why + ")");
        return failWith(why);
    }
    return true;
}

// Copying the log back into the file flushes both to the disk; done on a
// connection and thread of its own, the writer never waits for it.
void BackendStore::StartCheckpoints(const std::string& path) {
    // A second connection to ":memory:" would open another, empty database, and there is no log to
    // copy back.
    if (path == ":memory:") return;
    sqlite3* reader = nullptr;
    // Opened without CREATE, so a file that has vanished is an error and not made anew. NOMUTEX is
    // enough because one thread at a time uses this connection: this one during setup, then the
    // checkpoint thread.
    if (sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(reader);
        return;  // the writer's own automatic checkpoints stay on
    }
    sqlite3_busy_timeout(reader, 2000);
    // A connection takes up the log only once it reads the file: until then its
    // checkpoints do nothing at all.
    if (sqlite3_exec(reader, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(reader);
        return;  // the writer's own automatic checkpoints stay on
    }
    // Turned off only once the second connection works; from here on the log is copied back by the
    // thread alone.
    sqlite3_wal_autocheckpoint(db_, 0);
    // Set before the thread exists, so it needs no lock here. Later accesses hold
    // checkpointMutex_.
    checkpointing_ = true;
    checkpointer_ = std::thread([this, reader] {
        std::unique_lock<std::mutex> lock(checkpointMutex_);
        while (checkpointing_) {
            // Wakes after 200 ms or when StopCheckpoints notifies. An early wake-up costs no more
            // than an extra checkpoint.
            checkpointWake_.wait_for(lock, std::chrono::milliseconds(200));
            // Released during the disk work, so StopCheckpoints can set the flag without waiting
            // for a checkpoint to end.
            lock.unlock();
            // PASSIVE copies what it can without waiting for readers or the writer. Whatever is
            // left over is taken in a later round, so the result is not looked at.
            sqlite3_wal_checkpoint_v2(reader, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
            lock.lock();
        }
        // The thread owns this connection once it runs and closes it as its last act.
        sqlite3_close(reader);
    });
}

void BackendStore::StopCheckpoints() {
    // True when no thread was started, as for ":memory:", and after an earlier stop.
    if (!checkpointer_.joinable()) return;
    {
        // Changing the flag under the mutex means the thread is either waiting, and gets the
        // notification, or about to test the flag. Without the lock a notification could fall
        // between the two.
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        checkpointing_ = false;
    }
    checkpointWake_.notify_all();
    // Waits out a checkpoint in progress. Once joined, checkpointer_ can take a new thread at the
    // next Open; assigning over a running one would end the process.
    checkpointer_.join();
}

// Compiles the SQL on first use and hands out the same Statement for it afterwards. Preparing the
// same SQL again while its rows are still being read would restart that read, so finish one use
// before the next. The reference stays good as the cache grows, because the map holds pointers.
BackendStore::Statement& BackendStore::Prepare(const char* sql) {
    if (!db_) throw StoreError(BackendErrorCode::DataStoreDamaged, "data file is not open");
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) Fail(rc, "prepare");
        it = statements_.emplace(sql, std::make_unique<Statement>(*this, stmt)).first;
    }
    return it->second->Reset();
}

// IMMEDIATE takes the write lock at the start, so a busy database fails here and not halfway
// through the writes. The flag is cleared because Rollback leaves it as it was.
void BackendStore::Begin() {
    valuables_ = false;
    Prepare("BEGIN IMMEDIATE").Run();
}

// False means the commit stands but its flush to the disk failed; a commit that fails throws.
// After SetBalance the flag is up and the log is flushed, while a transaction with nothing but
// SetStatistic returns true without a flush.
bool BackendStore::Commit() {
    Prepare("COMMIT").Run();
    const bool flushed = !valuables_ || FlushLog();
    valuables_ = false;
    return flushed;
}

// Has to run after COMMIT, which is what writes the last of the transaction into the log.
bool BackendStore::FlushLog() {
    // What synchronous=FULL does at every commit: the write-ahead log reaches the disk.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        !log || !log->pMethods)
        return true;  // a data file in memory has no log
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}
// Does not throw, so it can be called while another error is being handled. SQLite ends the
// transaction by itself after some errors, and a second ROLLBACK would then fail, hence the test.
void BackendStore::Rollback() {
    if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// SQLite turns autocommit off at BEGIN and back on when the transaction ends, including when it
// rolls back by itself.
bool BackendStore::InTransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}

// A mark allows part of a transaction to be undone. If two requests share a transaction and the
// second is undone to its mark, the writes of the first remain and can be committed. Pair each
// mark with ReleaseMark or UndoToMark.
void BackendStore::SetMark(Mark mark) {
    Prepare(mark == Mark::Request ? "SAVEPOINT request" : "SAVEPOINT function").Run();
}

// Keeps the writes made since the mark, but only as part of the transaction: they last once Commit
// has run. Marks set later than this one are dropped with it.
void BackendStore::ReleaseMark(Mark mark) {
    Prepare(mark == Mark::Request ? "RELEASE request" : "RELEASE function").Run();
}

// ROLLBACK TO undoes the writes but leaves the mark standing, so RELEASE has to remove it. Two
// statements in one string need sqlite3_exec. If SQLite has already rolled the whole transaction
// back, the marks went with it and nothing is left to undo.
void BackendStore::UndoToMark(Mark mark) {
    if (!InTransaction()) return;
    const char* sql = mark == Mark::Request ? "ROLLBACK TO request; RELEASE request"
                                            : "ROLLBACK TO function; RELEASE function";
    sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// Banned and deleted accounts are returned too, so callers must look at the flags. The selected
// columns follow the field order of AccountRow, which is filled by position; change both together.
std::optional<AccountRow> BackendStore::FindAccount(const std::string& id) {
    auto& s = Prepare(
        "SELECT id, display_name, avatar_url, created_ms, banned, deleted, data_version, "
        "purchase_cents FROM accounts WHERE id = ?");
    s.Bind(id);
    if (!s.Step()) return std::nullopt;
    AccountRow r{s.Text(0),     s.Text(1),     s.Text(2), s.Int(3),
                 s.Int(4) != 0, s.Int(5) != 0, s.Int(6),  s.Int(7)};
    s.Done();
    return r;
}

// An id that exists already breaks the primary key and throws with InternalError.
void BackendStore::InsertAccount(const AccountRow& r) {
    Prepare(
        "INSERT INTO accounts(id, display_name, avatar_url, created_ms, banned, deleted, "
        "data_version, purchase_cents) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(r.id)
        .Bind(r.displayName)
        .Bind(r.avatarUrl)
        .Bind(r.createdMs)
        .Bind(int64_t{r.banned})
        .Bind(int64_t{r.deleted})
        .Bind(r.dataVersion)
        .Bind(r.purchaseCents)
        .Run();
}

// The table does not enforce unique names. A caller that wants them has to ask DisplayNameTaken
// first, within the same transaction.
void BackendStore::SetDisplayName(const std::string& id, const std::string& name) {
    Prepare("UPDATE accounts SET display_name = ? WHERE id = ?").Bind(name).Bind(id).Run();
}

void BackendStore::SetAvatarUrl(const std::string& id, const std::string& url) {
    Prepare("UPDATE accounts SET avatar_url = ? WHERE id = ?").Bind(url).Bind(id).Run();
}

// Adds one in SQL and reads the row back, so a stored 4 becomes 5 and 5 is returned. An unknown
// account gives 0.
int64_t BackendStore::BumpDataVersion(const std::string& id) {
    Prepare("UPDATE accounts SET data_version = data_version + 1 WHERE id = ?").Bind(id).Run();
    auto a = FindAccount(id);
    return a ? a->dataVersion : 0;
}

// Writes both flags each time, so passing false lifts a ban or a deletion. SQLite counts a matched
// row even when its values stay the same, so the result tells whether the account exists.
bool BackendStore::SetAccountFlags(const std::string& id, bool banned, bool deleted) {
    Prepare("UPDATE accounts SET banned = ?, deleted = ? WHERE id = ?")
        .Bind(int64_t{banned})
        .Bind(int64_t{deleted})
        .Bind(id)
        .Run();
    return sqlite3_changes(db_) > 0;
}

// Compares exactly: "Ann" and "ann" are two names. Names of banned and deleted accounts count as
// taken. Passing the player's own id as exceptId lets them keep their present name.
bool BackendStore::DisplayNameTaken(const std::string& name, const std::string& exceptId) {
    auto& s = Prepare("SELECT 1 FROM accounts WHERE display_name = ? AND id <> ? LIMIT 1");
    s.Bind(name).Bind(exceptId);
    bool taken = s.Step();
    s.Done();
    return taken;
}

std::optional<std::string> BackendStore::FindIdentity(const std::string& kind,
                                                      const std::string& value) {
    auto& s = Prepare("SELECT account_id FROM identities WHERE kind = ? AND value = ?");
    s.Bind(kind).Bind(value);
    if (!s.Step()) return std::nullopt;
    std::string id = s.Text(0);
    s.Done();
    return id;
}

// An account can hold several values of one kind; DISTINCT lists the kind once.
std::vector<std::string> BackendStore::IdentityKindsOf(const std::string& accountId) {
    auto& s = Prepare("SELECT DISTINCT kind FROM identities WHERE account_id = ? ORDER BY kind");
    s.Bind(accountId);
    std::vector<std::string> kinds;
    while (s.Step()) kinds.push_back(s.Text(0));
    return kinds;
}

// A kind and value that are already linked, even to this account, throw with InternalError, so
// look them up with FindIdentity first.
void BackendStore::InsertIdentity(const std::string& kind, const std::string& value,
                                  const std::string& accountId) {
    Prepare("INSERT INTO identities(kind, value, account_id) VALUES(?, ?, ?)")
        .Bind(kind)
        .Bind(value)
        .Bind(accountId)
        .Run();
}

// The account is part of the condition, so an identity linked to another account stays and the
// result is false.
bool BackendStore::DeleteIdentity(const std::string& kind, const std::string& value,
                                  const std::string& accountId) {
    Prepare("DELETE FROM identities WHERE kind = ? AND value = ? AND account_id = ?")
        .Bind(kind)
        .Bind(value)
        .Bind(accountId)
        .Run();
    return sqlite3_changes(db_) > 0;
}

// An existing row with the same hash is replaced, account and expiry included. The hash is stored
// as given; hashing the ticket is up to the caller.
void BackendStore::InsertSession(const std::string& ticketHash, const std::string& accountId,
                                 int64_t expiresMs) {
    Prepare("INSERT OR REPLACE INTO sessions(ticket_hash, account_id, expires_ms) VALUES(?, ?, ?)")
        .Bind(ticketHash)
        .Bind(accountId)
        .Bind(expiresMs)
        .Run();
}

// Expired sessions are returned as well; the caller compares the expiry with its own clock.
std::optional<std::pair<std::string, int64_t>> BackendStore::FindSession(
    const std::string& ticketHash) {
    auto& s = Prepare("SELECT account_id, expires_ms FROM sessions WHERE ticket_hash = ?");
    s.Bind(ticketHash);
    if (!s.Step()) return std::nullopt;
    std::pair<std::string, int64_t> row{s.Text(0), s.Int(1)};
    s.Done();
    return row;
}

// No keys means all keys. Keys without a row are left out of the map, and so are private ones when
// publicOnly is set, so the caller cannot tell the two apart. readOnly is part of the primary key:
// the same key can hold one value in each of the two sets.
std::map<std::string, UserDataRecord> BackendStore::GetData(const std::string& accountId,
                                                            bool readOnly,
                                                            const std::vector<std::string>& keys,
                                                            bool publicOnly) {
    std::map<std::string, UserDataRecord> out;
    // Reads columns by position, so both SELECTs below must keep the same column order.
    auto read = [&](Statement& s) {
        while (s.Step()) {
            UserDataRecord r;
            r.value = s.Text(1);
            r.permission = s.Int(2) ? DataPermission::Public : DataPermission::Private;
            r.lastUpdated = FromMs(s.Int(3));
            if (publicOnly && r.permission != DataPermission::Public) continue;
            out[s.Text(0)] = std::move(r);
        }
    };
    if (keys.empty()) {
        auto& s = Prepare(
            "SELECT key, value, permission, updated_ms FROM user_data "
            "WHERE account_id = ? AND read_only = ?");
        s.Bind(accountId).Bind(int64_t{readOnly});
        read(s);
    } else {
        for (const auto& key : keys) {
            auto& s = Prepare(
                "SELECT key, value, permission, updated_ms FROM user_data "
                "WHERE account_id = ? AND read_only = ? AND key = ?");
            s.Bind(accountId).Bind(int64_t{readOnly}).Bind(key);
            read(s);
        }
    }
    return out;
}

// Writes or overwrites the whole entry, permission and time included; to keep the old permission,
// the caller has to pass it again. It does not raise the flush flag.
void BackendStore::SetData(const std::string& accountId, bool readOnly, const std::string& key,
                           const std::string& value, DataPermission permission, int64_t updatedMs) {
    Prepare(
        "INSERT INTO user_data(account_id, read_only, key, value, permission, updated_ms) "
        "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(account_id, read_only, key) DO UPDATE SET "
        "value = excluded.value, permission = excluded.permission, updated_ms = "
        "excluded.updated_ms")
        .Bind(accountId)
        .Bind(int64_t{readOnly})
        .Bind(key)
        .Bind(value)
        .Bind(int64_t{permission == DataPermission::Public})
        .Bind(updatedMs)
        .Run();
}

void BackendStore::DeleteData(const std::string& accountId, bool readOnly, const std::string& key) {
    Prepare("DELETE FROM user_data WHERE account_id = ? AND read_only = ? AND key = ?")
        .Bind(accountId)
        .Bind(int64_t{readOnly})
        .Bind(key)
        .Run();
}

namespace {
// Unreadable text throws instead of being skipped, so a damaged item is reported and not silently
// missing from the inventory.
ItemInstance ReadInstance(const std::string& text) {
    nlohmann::json j = ParseJson(text);
    if (j.is_discarded() || !j.is_object())
        throw StoreError(BackendErrorCode::DataStoreDamaged, "inventory record unreadable");
    return j.get<ItemInstance>();
}
}  // namespace

// Row order is the order in which items were first stored. PutInstance updates a row in place, so
// a changed item keeps its position.
std::vector<ItemInstance> BackendStore::Inventory(const std::string& accountId) {
    auto& s = Prepare("SELECT record FROM inventory WHERE account_id = ? ORDER BY rowid");
    s.Bind(accountId);
    std::vector<ItemInstance> out;
    while (s.Step()) out.push_back(ReadInstance(s.Text(0)));
    return out;
}

// The account is part of the condition: another player's instance id gives nothing.
std::optional<ItemInstance> BackendStore::FindInstance(const std::string& accountId,
                                                       const std::string& instanceId) {
    auto& s = Prepare("SELECT record FROM inventory WHERE account_id = ? AND instance_id = ?");
    s.Bind(accountId).Bind(instanceId);
    if (!s.Step()) return std::nullopt;
    auto inst = ReadInstance(s.Text(0));
    s.Done();
    return inst;
}

// Of several instances of the item, the one stored first is chosen.
std::optional<ItemInstance> BackendStore::FindInstanceOfItem(const std::string& accountId,
                                                             const std::string& itemId) {
    auto& s = Prepare(
        "SELECT record FROM inventory WHERE account_id = ? AND item_id = ? ORDER BY rowid LIMIT 1");
    s.Bind(accountId).Bind(itemId);
    if (!s.Step()) return std::nullopt;
    auto inst = ReadInstance(s.Text(0));
    s.Done();
    return inst;
}

// For an existing instance only the record text changes. The item_id column, which
// FindInstanceOfItem searches, keeps its first value, so an instance must keep its item id. If the
// instance id belongs to another account, the WHERE leaves that row untouched.
void BackendStore::PutInstance(const std::string& accountId, const ItemInstance& instance) {
    valuables_ = true;
    nlohmann::json j = instance;
    Prepare(
        "INSERT INTO inventory(instance_id, account_id, item_id, record) VALUES(?, ?, ?, ?) "
        "ON CONFLICT(instance_id) DO UPDATE SET record = excluded.record "
        "WHERE inventory.account_id = excluded.account_id")
        .Bind(instance.itemInstanceId)
        .Bind(accountId)
        .Bind(instance.itemId)
        .Bind(j.dump())
        .Run();
}

void BackendStore::DeleteInstance(const std::string& accountId, const std::string& instanceId) {
    // Raised before the write and even if no row matches; the worst outcome is one needless flush.
    valuables_ = true;
    Prepare("DELETE FROM inventory WHERE account_id = ? AND instance_id = ?")
        .Bind(accountId)
        .Bind(instanceId)
        .Run();
}

// Lists the currencies that have a row. One set to 0 still appears; one never set does not.
std::map<std::string, int> BackendStore::Balances(const std::string& accountId) {
    auto& s = Prepare("SELECT code, balance FROM currency WHERE account_id = ?");
    s.Bind(accountId);
    std::map<std::string, int> out;
    while (s.Step()) out[s.Text(0)] = static_cast<int>(s.Int(1));
    return out;
}

// Without a row the balance is 0, so a currency never held and one spent to nothing look alike.
int BackendStore::Balance(const std::string& accountId, const std::string& code) {
    auto& s = Prepare("SELECT balance FROM currency WHERE account_id = ? AND code = ?");
    s.Bind(accountId).Bind(code);
    if (!s.Step()) return 0;
    int v = static_cast<int>(s.Int(0));
    s.Done();
    return v;
}

// Stores the new total, not a difference. To add 50 to a balance of 100 the caller reads 100 and
// writes 150, with both steps in one transaction so that no other change is lost between them.
void BackendStore::SetBalance(const std::string& accountId, const std::string& code, int balance) {
    valuables_ = true;
    Prepare(
        "INSERT INTO currency(account_id, code, balance) VALUES(?, ?, ?) "
        "ON CONFLICT(account_id, code) DO UPDATE SET balance = excluded.balance")
        .Bind(accountId)
        .Bind(code)
        .Bind(int64_t{balance})
        .Run();
}

// No names means all statistics, sorted by name. Otherwise the results follow the order of names:
// one without a value is left out, and one asked for twice appears twice.
std::vector<StatisticValue> BackendStore::Statistics(const std::string& accountId,
                                                     const std::vector<std::string>& names) {
    std::vector<StatisticValue> out;
    if (names.empty()) {
        auto& s = Prepare("SELECT name, value FROM statistics WHERE account_id = ? ORDER BY name");
        s.Bind(accountId);
        while (s.Step()) out.push_back({s.Text(0), static_cast<int>(s.Int(1))});
        return out;
    }
    for (const auto& n : names) {
        auto& s = Prepare("SELECT name, value FROM statistics WHERE account_id = ? AND name = ?");
        s.Bind(accountId).Bind(n);
        if (s.Step()) out.push_back({s.Text(0), static_cast<int>(s.Int(1))});
        s.Done();
    }
    return out;
}

void BackendStore::SetStatistic(const std::string& accountId, const std::string& name, int value) {
    Prepare(
        "INSERT INTO statistics(account_id, name, value) VALUES(?, ?, ?) "
        "ON CONFLICT(account_id, name) DO UPDATE SET value = excluded.value")
        .Bind(accountId)
        .Bind(name)
        .Bind(int64_t{value})
        .Run();
}

// Highest value first, with ties ordered by account id so that the list comes out the same each
// time. Values 50, 70 and 70 give the two 70s by id and then the 50. Accounts are not joined in,
// so banned and deleted ones are listed too.
std::vector<std::pair<std::string, int>> BackendStore::StatisticRanking(const std::string& name) {
    auto& s = Prepare(
        "SELECT account_id, value FROM statistics WHERE name = ? ORDER BY value DESC, account_id");
    s.Bind(name);
    std::vector<std::pair<std::string, int>> out;
    while (s.Step()) out.emplace_back(s.Text(0), static_cast<int>(s.Int(1)));
    return out;
}

std::vector<std::pair<std::string, bool>> BackendStore::Friends(const std::string& accountId) {
    auto& s = Prepare(
        "SELECT friend_id, via_social FROM friends WHERE account_id = ? ORDER BY friend_id");
    s.Bind(accountId);
    std::vector<std::pair<std::string, bool>> out;
    while (s.Step()) out.emplace_back(s.Text(0), s.Int(1) != 0);
    return out;
}

// A friendship is stored in one direction: the friend does not see this account unless a second
// row is inserted the other way round. If the pair exists, the row and its via_social value stay
// as they were.
void BackendStore::InsertFriend(const std::string& accountId, const std::string& friendId,
                                bool viaSocial) {
    Prepare("INSERT OR IGNORE INTO friends(account_id, friend_id, via_social) VALUES(?, ?, ?)")
        .Bind(accountId)
        .Bind(friendId)
        .Bind(int64_t{viaSocial})
        .Run();
}

bool BackendStore::DeleteFriend(const std::string& accountId, const std::string& friendId) {
    Prepare("DELETE FROM friends WHERE account_id = ? AND friend_id = ?")
        .Bind(accountId)
        .Bind(friendId)
        .Run();
    return sqlite3_changes(db_) > 0;
}

// The insert is both the test and the claim: order ids are unique across all accounts, so false
// means the order was already used, by this account or another. Call it in the same transaction as
// the grant, so that a rollback frees the order id again.
bool BackendStore::InsertReceipt(const std::string& orderId, const std::string& accountId,
                                 int64_t nowMs) {
    valuables_ = true;
    Prepare("INSERT OR IGNORE INTO receipts(order_id, account_id, created_ms) VALUES(?, ?, ?)")
        .Bind(orderId)
        .Bind(accountId)
        .Bind(nowMs)
        .Run();
    return sqlite3_changes(db_) > 0;
}

int BackendStore::PurchaseCount(const std::string& accountId, const std::string& productId) {
    auto& s = Prepare("SELECT count FROM purchase_counts WHERE account_id = ? AND product_id = ?");
    s.Bind(accountId).Bind(productId);
    if (!s.Step()) return 0;
    int v = static_cast<int>(s.Int(0));
    s.Done();
    return v;
}

// The first purchase inserts 1 and later ones add to the stored count, so three calls leave 3.
void BackendStore::AddPurchase(const std::string& accountId, const std::string& productId) {
    valuables_ = true;
    Prepare(
        "INSERT INTO purchase_counts(account_id, product_id, count) VALUES(?, ?, 1) "
        "ON CONFLICT(account_id, product_id) DO UPDATE SET count = count + 1")
        .Bind(accountId)
        .Bind(productId)
        .Run();
}

void BackendStore::InsertEvent(const std::string& accountId, const std::string& name,
                               const std::string& body, int64_t nowMs) {
    Prepare("INSERT INTO events(account_id, name, body, created_ms) VALUES(?, ?, ?, ?)")
        .Bind(accountId)
        .Bind(name)
        .Bind(body)
        .Bind(nowMs)
        .Run();
}

// Row order gives oldest first even for events recorded in the same millisecond.
std::vector<std::string> BackendStore::EventBodies(const std::string& accountId) {
    auto& s = Prepare("SELECT body FROM events WHERE account_id = ? ORDER BY rowid");
    s.Bind(accountId);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    return out;
}

int64_t BackendStore::EventCount(const std::string& accountId) {
    auto& s = Prepare("SELECT COUNT(*) FROM events WHERE account_id = ?");
    s.Bind(accountId);
    int64_t n = s.Step() ? s.Int(0) : 0;
    s.Done();
    return n;
}

}  // namespace Services
