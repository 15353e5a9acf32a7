#pragma once
// The tables of the reward functions (mails, achievements, the replies kept
// for retried requests) beside the back-end's own, in the same SQLite file
// and the same request transaction. Internal to services_backend.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Services {

class BackendStore;

struct MailRow {
    std::string mailId;
    std::string accountId;
    std::string sender;
    std::string message;
    std::string giftKind;  // "" plain message, "currency" or "item"
    std::string giftId;    // currency code or catalog item id
    std::string catalogVersion;
    int amount = 0;
    bool claimed = false;
    int64_t createdMs = 0;
};

class RewardStore {
public:
    explicit RewardStore(BackendStore& store);

    // Creates the tables when the file lacks them; called where the store opens.
    static void CreateTables(sqlite3* db);

    // The last changing reply of a function for the account, when it answered
    // the same arguments at or after sinceMs.
    std::optional<std::string> RecentReply(const std::string& accountId, const std::string& name,
                                           const std::string& args, int64_t sinceMs);
    void PutReply(const std::string& accountId, const std::string& name, const std::string& args,
                  const std::string& reply, int64_t nowMs);

    void InsertMail(const MailRow& mail);
    // The account's mails that are not deleted, oldest first.
    std::vector<MailRow> Mails(const std::string& accountId);
    // Marks the oldest unclaimed mail with this gift claimed; its row, or none.
    std::optional<MailRow> ClaimMail(const std::string& accountId, const std::string& giftKind,
                                     const std::string& giftId, int amount);
    bool DeleteMail(const std::string& accountId, const std::string& mailId);

    // Every achievement the account reported: name -> (percent, reward taken).
    std::map<std::string, std::pair<double, bool>> Achievements(const std::string& accountId);
    // Progress in percent (0 when never reported) and whether the reward was taken.
    std::pair<double, bool> Achievement(const std::string& accountId, const std::string& name);
    void SetAchievementProgress(const std::string& accountId, const std::string& name,
                                double percent);
    // True when this call took the reward (it was not taken before).
    bool TakeAchievementReward(const std::string& accountId, const std::string& name);

private:
    class Query;
    sqlite3* db_;
};

}  // namespace Services
