#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/BackendError.h"
#include "services/backend/BackendRecords.h"

struct sqlite3;

namespace Services {

// A failure of the data file inside a request; the service answers it with
// an error object and rolls the request back.
class StoreError : public std::runtime_error {
public:
    StoreError(BackendErrorCode code, const std::string& what)
        : std::runtime_error(what), code(code) {}
    BackendErrorCode code;
};

struct AccountRow {
    std::string id;
    std::string displayName;
    std::string avatarUrl;
    int64_t createdMs = 0;
    bool banned = false;
    bool deleted = false;
    int64_t dataVersion = 0;
    int64_t purchaseCents = 0;
};

// The per-player data of the back-end in one SQLite file. Every statement is
// prepared with bound parameters. Not thread-safe: the service serialises.
class BackendStore {
public:
    BackendStore();
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Opens or creates the file and checks it. False with a readable reason
    // when the file is damaged or cannot be used.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return db_ != nullptr; }
    // The open file, for the reward functions' own tables (RewardStore).
    sqlite3* Database() { return db_; }
    void Close();

    void Begin();
    // Commits; a transaction that changed balances, items or receipts is also
    // flushed to the disk before this returns. False when that flush failed
    // (the commit itself stands: the process may die, the disk may not).
    bool Commit();
    void Rollback();
    // False once SQLite gave up the open transaction (after some failures).
    bool InTransaction() const;
    // Nested marks inside a transaction: one per request of a group commit,
    // and one around a cloud function's own writes.
    enum class Mark { Request, Function };
    void SetMark(Mark mark);
    void ReleaseMark(Mark mark);
    // Drops what was written since the mark (and the mark); quiet when the
    // transaction is already gone.
    void UndoToMark(Mark mark);

    std::optional<AccountRow> FindAccount(const std::string& id);
    void InsertAccount(const AccountRow& row);
    void SetDisplayName(const std::string& id, const std::string& name);
    void SetAvatarUrl(const std::string& id, const std::string& url);
    int64_t BumpDataVersion(const std::string& id);
    bool SetAccountFlags(const std::string& id, bool banned, bool deleted);
    // Accounts whose display name is taken by another id.
    bool DisplayNameTaken(const std::string& name, const std::string& exceptId);

    std::optional<std::string> FindIdentity(const std::string& kind, const std::string& value);
    std::vector<std::string> IdentityKindsOf(const std::string& accountId);
    void InsertIdentity(const std::string& kind, const std::string& value,
                        const std::string& accountId);
    bool DeleteIdentity(const std::string& kind, const std::string& value,
                        const std::string& accountId);

    void InsertSession(const std::string& ticketHash, const std::string& accountId,
                       int64_t expiresMs);
    // The account and expiry time of a session, expired or not.
    std::optional<std::pair<std::string, int64_t>> FindSession(const std::string& ticketHash);

    // readOnly picks the server-written records; publicOnly hides private ones.
    std::map<std::string, UserDataRecord> GetData(const std::string& accountId, bool readOnly,
                                                  const std::vector<std::string>& keys,
                                                  bool publicOnly);
    void SetData(const std::string& accountId, bool readOnly, const std::string& key,
                 const std::string& value, DataPermission permission, int64_t updatedMs);
    void DeleteData(const std::string& accountId, bool readOnly, const std::string& key);

    std::vector<ItemInstance> Inventory(const std::string& accountId);
    std::optional<ItemInstance> FindInstance(const std::string& accountId,
                                             const std::string& instanceId);
    std::optional<ItemInstance> FindInstanceOfItem(const std::string& accountId,
                                                   const std::string& itemId);
    void PutInstance(const std::string& accountId, const ItemInstance& instance);
    void DeleteInstance(const std::string& accountId, const std::string& instanceId);

    std::map<std::string, int> Balances(const std::string& accountId);
    int Balance(const std::string& accountId, const std::string& code);
    void SetBalance(const std::string& accountId, const std::string& code, int balance);

    std::vector<StatisticValue> Statistics(const std::string& accountId,
                                           const std::vector<std::string>& names);
    void SetStatistic(const std::string& accountId, const std::string& name, int value);
    // All holders of a statistic, best first (ties by account id).
    std::vector<std::pair<std::string, int>> StatisticRanking(const std::string& name);

    std::vector<std::pair<std::string, bool>> Friends(const std::string& accountId);
    void InsertFriend(const std::string& accountId, const std::string& friendId, bool viaSocial);
    bool DeleteFriend(const std::string& accountId, const std::string& friendId);

    bool InsertReceipt(const std::string& orderId, const std::string& accountId, int64_t nowMs);
    // Store products the account has been granted, counted against their purchase caps.
    int PurchaseCount(const std::string& accountId, const std::string& productId);
    void AddPurchase(const std::string& accountId, const std::string& productId);
    void InsertEvent(const std::string& accountId, const std::string& name, const std::string& body,
                     int64_t nowMs);
    int64_t EventCount(const std::string& accountId);
    // Argument texts of the account's events, oldest first.
    std::vector<std::string> EventBodies(const std::string& accountId);

private:
    class Statement;
    Statement& Prepare(const char* sql);
    void Exec(const char* sql);
    [[noreturn]] void Fail(int rc, const char* what);
    bool FlushLog();
    void StartCheckpoints(const std::string& path);
    void StopCheckpoints();

    sqlite3* db_ = nullptr;
    bool valuables_ = false;  // the open transaction changed balances, items or receipts
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointing_ = false;
    std::map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace Services
