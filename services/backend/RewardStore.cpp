/*
 * Keeps mails, achievement progress and the last reply per function in SQLite tables, on the
 * connection that BackendStore has open. CreateTables must have run on that connection before the
 * other methods, whose statements name its tables. Each method prepares a short-lived Query, binds
 * values in placeholder order and steps it; SQLite errors surface as StoreError. Claims and
 * rewards are guarded inside the UPDATE itself, and the number of changed rows tells whether this
 * call was the one that took them.
 */
#include "services/backend/RewardStore.h"

#include <sqlite3.h>

#include "services/backend/BackendStore.h"

namespace Services {

namespace {

// IF NOT EXISTS makes a rerun harmless to stored rows, but it also means that editing a column
// here does not alter a table that already exists.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS mails(
  mail_id TEXT PRIMARY KEY, account_id TEXT NOT NULL, sender TEXT NOT NULL, message TEXT NOT NULL,
  gift_kind TEXT NOT NULL, gift_id TEXT NOT NULL, catalog_version TEXT NOT NULL,
  amount INTEGER NOT NULL, claimed INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS mails_account ON mails(account_id, created_ms);
CREATE TABLE IF NOT EXISTS achievements(
  account_id TEXT NOT NULL, name TEXT NOT NULL, progress REAL NOT NULL, rewarded INTEGER NOT NULL,
  PRIMARY KEY(account_id, name));
CREATE TABLE IF NOT EXISTS cloud_replies(
  account_id TEXT NOT NULL, name TEXT NOT NULL, args TEXT NOT NULL, reply TEXT NOT NULL,
  at_ms INTEGER NOT NULL, PRIMARY KEY(account_id, name));
)sql";

// Call it right after the failing call: sqlite3_errmsg describes the latest error on the
// connection.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw StoreError(BackendErrorCode::InternalError,
                     std::string("reward tables: ") + what + ": " + sqlite3_errmsg(db));
}

}  // namespace

// One prepared statement with bound parameters, finalised on scope exit.
class RewardStore::Query {
public:
    // When this throws, the destructor does not run; nothing leaks, since SQLite leaves the
    // statement null after a failed prepare.
    Query(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // SQLite numbers parameters from 1, so the counter is raised before use and the order of Bind
    // calls must follow the question marks. SQLITE_TRANSIENT makes SQLite copy the text, so a
    // temporary string may be passed.
    Query& Bind(const std::string& s) {
        Check(sqlite3_bind_text(stmt_, ++index_, s.data(), static_cast<int>(s.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Query& Bind(int64_t v) {
        Check(sqlite3_bind_int64(stmt_, ++index_, v));
        return *this;
    }
    Query& Bind(double v) {
        Check(sqlite3_bind_double(stmt_, ++index_, v));
        return *this;
    }
    // True means a row is ready to be read, false that the statement has finished; any other
    // result, such as a broken constraint, throws.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail(db_, "step");
        return false;
    }
    // Runs a statement that returns no rows; how many rows it changed.
    int Run() {
        while (Step()) {
        }
        // SQLite reports the latest INSERT, UPDATE or DELETE here, so the count means nothing
        // after a SELECT.
        return sqlite3_changes(db_);
    }
    // Columns count from 0, unlike parameters. The text is fetched before its length because
    // fetching may convert the value. NULL becomes an empty string.
    std::string Text(int col) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    double Real(int col) { return sqlite3_column_double(stmt_, col); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

// Borrows the connection and does not close it, so the BackendStore must outlive this object.
RewardStore::RewardStore(BackendStore& store) : db_(store.Database()) {
    if (!db_) throw StoreError(BackendErrorCode::DataStoreDamaged, "data file is not open");
}

void RewardStore::CreateTables(sqlite3* db) {
    char* err = nullptr;
    if (sqlite3_exec(db, kTables, nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied before sqlite3_free releases the message buffer.
        const std::string why = err ? err : "unknown";
        sqlite3_free(err);
        throw StoreError(BackendErrorCode::DataStoreDamaged, "reward tables: " + why);
    }
}

std::optional<std::string> RewardStore::RecentReply(const std::string& accountId,
                                                    const std::string& name,
                                                    const std::string& args, int64_t sinceMs) {
    // The primary key allows one row per account and function, so at most one reply can match. A
    // reply stored at 1000 is found with sinceMs 1000 but not with 1001.
    Query q(db_,
            "SELECT reply FROM cloud_replies WHERE account_id = ? AND name = ? AND args = ? "
            "AND at_ms >= ?");
    q.Bind(accountId).Bind(name).Bind(args).Bind(sinceMs);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

void RewardStore::PutReply(const std::string& accountId, const std::string& name,
                           const std::string& args, const std::string& reply, int64_t nowMs) {
    // Replaces the previous reply for this account and function, whatever its arguments were. The
    // values rely on the column order in kTables.
    Query q(db_, "INSERT OR REPLACE INTO cloud_replies VALUES(?, ?, ?, ?, ?)");
    q.Bind(accountId).Bind(name).Bind(args).Bind(reply).Bind(nowMs).Run();
}

void RewardStore::InsertMail(const MailRow& m) {
    // The deleted column is left to its default of 0. A mail id already in use breaks the primary
    // key and throws.
    Query q(db_,
            "INSERT INTO mails(mail_id, account_id, sender, message, gift_kind, gift_id, "
            "catalog_version, amount, claimed, created_ms) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.Bind(m.mailId).Bind(m.accountId).Bind(m.sender).Bind(m.message).Bind(m.giftKind);
    // The braces widen the int to int64_t; a plain int would be ambiguous between the integer and
    // double overloads of Bind.
    q.Bind(m.giftId).Bind(m.catalogVersion).Bind(int64_t{m.amount});
    q.Bind(int64_t{m.claimed ? 1 : 0}).Bind(m.createdMs).Run();
}

namespace {
// Mails reads these by position, 0 to 9, so a change of order here must be made there too.
constexpr const char* kMailColumns =
    "mail_id, account_id, sender, message, gift_kind, gift_id, catalog_version, amount, claimed, "
    "created_ms";
}

std::vector<MailRow> RewardStore::Mails(const std::string& accountId) {
    // Mails created in the same millisecond are ordered by rowid, which keeps the listing stable.
    const std::string sql = std::string("SELECT ") + kMailColumns +
                            " FROM mails WHERE account_id = ? AND deleted = 0 "
                            "ORDER BY created_ms, rowid";
    Query q(db_, sql.c_str());
    q.Bind(accountId);
    std::vector<MailRow> out;
    while (q.Step()) {
        MailRow m;
        m.mailId = q.Text(0);
        m.accountId = q.Text(1);
        m.sender = q.Text(2);
        m.message = q.Text(3);
        m.giftKind = q.Text(4);
        m.giftId = q.Text(5);
        m.catalogVersion = q.Text(6);
        m.amount = static_cast<int>(q.Int(7));
        m.claimed = q.Int(8) != 0;
        m.createdMs = q.Int(9);
        out.push_back(std::move(m));
    }
    return out;
}

std::optional<MailRow> RewardStore::ClaimMail(const std::string& accountId,
                                              const std::string& giftKind,
                                              const std::string& giftId, int amount) {
    // Walks the undeleted mails oldest first, so of two identical gifts the older is claimed
    // first.
    for (const auto& m : Mails(accountId)) {
        if (m.claimed || m.giftKind != giftKind || m.giftId != giftId || m.amount != amount)
            continue;
        // The condition on claimed is repeated in the UPDATE: if the row was claimed after the
        // list was read, no row changes and the search moves on.
        Query q(db_, "UPDATE mails SET claimed = 1 WHERE mail_id = ? AND claimed = 0");
        if (q.Bind(m.mailId).Run() != 1) continue;
        // The listed row predates the update, so the copy is marked claimed by hand.
        MailRow taken = m;
        taken.claimed = true;
        return taken;
    }
    return std::nullopt;
}

bool RewardStore::DeleteMail(const std::string& accountId, const std::string& mailId) {
    // The row is kept and merely hidden from Mails. Matching the account as well keeps one account
    // from deleting another's mail; a second deletion returns false.
    Query q(db_,
            "UPDATE mails SET deleted = 1 WHERE account_id = ? AND mail_id = ? AND deleted = 0");
    return q.Bind(accountId).Bind(mailId).Run() == 1;
}

std::pair<double, bool> RewardStore::Achievement(const std::string& accountId,
                                                 const std::string& name) {
    Query q(db_, "SELECT progress, rewarded FROM achievements WHERE account_id = ? AND name = ?");
    q.Bind(accountId).Bind(name);
    if (!q.Step()) return {0.0, false};
    return {q.Real(0), q.Int(1) != 0};
}

std::map<std::string, std::pair<double, bool>> RewardStore::Achievements(
    const std::string& accountId) {
    Query q(db_, "SELECT name, progress, rewarded FROM achievements WHERE account_id = ?");
    q.Bind(accountId);
    std::map<std::string, std::pair<double, bool>> out;
    while (q.Step()) out[q.Text(0)] = {q.Real(1), q.Int(2) != 0};
    return out;
}

void RewardStore::SetAchievementProgress(const std::string& accountId, const std::string& name,
                                         double percent) {
    // A first report inserts the row with its reward untaken. Later ones never lower the progress:
    // with 60 stored, a report of 40 leaves 60 and one of 75 stores 75. The rewarded flag is not
    // touched.
    Query q(db_,
            "INSERT INTO achievements VALUES(?, ?, ?, 0) ON CONFLICT(account_id, name) "
            "DO UPDATE SET progress = MAX(progress, excluded.progress)");
    q.Bind(accountId).Bind(name).Bind(percent).Run();
}

bool RewardStore::TakeAchievementReward(const std::string& accountId, const std::string& name) {
    // The first call changes one row and returns true. False covers both a reward already taken
    // and an achievement never reported; the progress itself is not checked here, so that is up to
    // the caller.
    Query q(db_,
            "UPDATE achievements SET rewarded = 1 WHERE account_id = ? AND name = ? AND "
            "rewarded = 0");
    return q.Bind(accountId).Bind(name).Run() == 1;
}

}  // namespace Services
