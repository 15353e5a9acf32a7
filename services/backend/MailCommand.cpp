/*
 * Turns a command line into one stored mail. The settings are checked first, then the gift against
 * the title content, and the data file is opened last, so a bad gift is refused before the store
 * is touched. The player lookup and the insert share one transaction, and the new mail's id is
 * printed after the commit.
 */
#include "services/backend/MailCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "services/backend/BackendStore.h"
#include "services/backend/RewardStore.h"
#include "services/backend/TitleContent.h"

namespace Services {

namespace {

// Returns the exit code, so a caller can report and leave in one statement.
int Bad(const std::string& why) {
    std::fprintf(stderr,
                 "golf-server mail: %s\n"
                 "usage: golf-server mail --to PLAYER --message TEXT [--sender NAME]\n"
                 "         [--gift GC|GJ --amount N | --item ITEM_ID --amount N]\n"
                 "         [--data FILE] [--content DIR]\n",
                 why.c_str());
    return 2;
}

int Refused(const std::string& why) {
    std::fprintf(stderr, "golf-server mail: %s\n", why.c_str());
    return 1;
}

}  // namespace

int RunMailCommand(int argc, char** argv) {
    std::map<std::string, std::string> opt = {
        {"--data", "backend.sqlite"}, {"--content", "content/backend"}, {"--sender", "Golf"}};
    const char* known[] = {"--to",      "--data", "--content", "--sender",
                           "--message", "--gift", "--item",    "--amount"};
    // Settings come in name and value pairs, starting after the command word. The value is taken
    // as it stands, and a repeated setting keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        bool ok = false;
        for (const char* k : known) ok = ok || arg == k;
        if (!ok) return Bad("unknown setting " + arg);
        if (i + 1 >= argc) return Bad(arg + " needs a value");
        opt[arg] = argv[++i];
    }
    if (opt["--to"].empty() || opt["--message"].empty())
        return Bad("--to and --message are needed");
    if (opt.count("--gift") && opt.count("--item")) return Bad("a mail carries one gift");

    MailRow mail;
    mail.sender = opt["--sender"];
    mail.message = opt["--message"];
    // Gifts are tested with count because opt[...] would insert an empty entry and make an absent
    // gift look given.
    if (opt.count("--gift") || opt.count("--item")) {
        char* end = nullptr;
        const std::string text = opt["--amount"];
        const long amount = std::strtol(text.c_str(), &end, 10);
        // Each unit of an item gift is one grant when it is claimed.
        const long most = opt.count("--item") ? 999 : 1000000;
        // A leftover character stops the parse short, so "5x" is refused. A number too large for
        // long comes back as the largest long and fails the upper limit.
        if (text.empty() || *end || amount < 1 || amount > most)
            return Bad("--amount must be a whole number from 1 to " + std::to_string(most));
        mail.amount = static_cast<int>(amount);
    }
    TitleContent content;
    std::string error;
    if (!content.Load(opt["--content"], &error)) return Refused(error);
    // Stored with the mail so that a later claim looks the item up in this catalog, even if the
    // default has changed since.
    mail.catalogVersion = content.DefaultCatalogVersion();
    if (opt.count("--gift")) {
        mail.giftKind = "currency";
        mail.giftId = opt["--gift"];
        // The starting balances serve as the list of known currencies.
        if (!content.InitialBalances().count(mail.giftId))
            return Refused("no currency " + mail.giftId);
    } else if (opt.count("--item")) {
        mail.giftKind = "item";
        mail.giftId = opt["--item"];
        const CatalogItem* item = content.FindItem(mail.catalogVersion, mail.giftId);
        if (!item) return Refused("no catalog item " + mail.giftId);
        // The mailbox splits the gift text at "-" and claims the item by its display name.
        if (item->displayName.empty() || item->displayName.find('-') != std::string::npos)
            return Refused("catalog item " + mail.giftId +
                           " cannot be sent: the mailbox cannot claim it by its display name");
    }

    BackendStore store;
    if (!store.Open(opt["--data"], &error)) return Refused(error);
    try {
        store.Begin();
        if (!store.FindAccount(opt["--to"])) {
            store.Rollback();
            return Refused("no player " + opt["--to"]);
        }
        std::random_device rd;
        // Two 32-bit values make 16 hex digits, plus the closing null.
        char id[17];
        std::snprintf(id, sizeof id, "%08X%08X", rd(), rd());
        mail.mailId = id;
        mail.accountId = opt["--to"];
        mail.createdMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        RewardStore(store).InsertMail(mail);
        store.Commit();
    } catch (const StoreError& e) {
        store.Rollback();
        return Refused(e.what());
    }
    std::printf("%s\n", mail.mailId.c_str());
    return 0;
}

}  // namespace Services
