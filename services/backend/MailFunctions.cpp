/*
 * Lists, deletes and claims the mail of the calling player, and stores new mail for that player. A
 * claim first takes a matching mail from the reward store and pays out after that, so without an
 * unclaimed match nothing is granted. Item gifts are read and granted from the catalog version
 * stored with the mail. Nested lists go back as JSON text inside the reply.
 */
#include "services/backend/MailFunctions.h"

#include <nlohmann/json.hpp>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudReply.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudReply;

namespace {

constexpr int kMaxCurrencyGift = 1000000;
// MailCommand applies the same two limits when sending; a higher limit there would allow mails
// that cannot be claimed here.
constexpr int kMaxItemGift = 999;  // each unit is one grant

// The gift as the mailbox reads it: "GC-500", "ITEM-{display name}-{amount}", or empty
// for a plain message and for a gift already taken. The mailbox splits the text at "-" and
// claims an item by its display name, so the first part of an item gift must be "ITEM".
std::string GiftText(const CloudContext& ctx, const MailRow& m) {
    if (m.claimed || m.giftKind.empty()) return "";
    if (m.giftKind == "currency") return m.giftId + "-" + std::to_string(m.amount);
    const CatalogItem* item = ctx.Content().FindItem(m.catalogVersion, m.giftId);
    // An item no longer in the catalog is shown by its id.
    const std::string name = item ? item->displayName : m.giftId;
    return "ITEM-" + name + "-" + std::to_string(m.amount);
}

json GetMail(CloudContext& ctx, const json&) {
    // Ordered, so the mails keep the order the store returns; a plain json object would sort them
    // by mail id.
    nlohmann::ordered_json mails = nlohmann::ordered_json::object();
    for (const auto& m : RewardStore(ctx.Store()).Mails(ctx.PlayerId()))
        mails[m.mailId] = {{"mailId", m.mailId},
                           {"message", m.message},
                           {"sender", m.sender},
                           {"confirmation", m.claimed},
                           {"item", GiftText(ctx, m)}};
    return json{{"result", "ok"}, {"mail", mails.dump()}};
}

json DeleteMail(CloudContext& ctx, const json& args) {
    // The player id goes along with the mail id, and a delete that finds nothing answers "failed".
    const bool deleted = RewardStore(ctx.Store()).DeleteMail(ctx.PlayerId(), Text(args, "MailId"));
    return json{{"result", deleted ? "ok" : "failed"}};
}

json ReciveCurrency(CloudContext& ctx, const json& args) {
    const std::string code = Text(args, "Type");
    if (code != "GC" && code != "GJ") Refuse("Type must be GC or GJ");
    const int amount = RequiredInteger(args, "Amount", 1, kMaxCurrencyGift);
    // Claimed by code and amount, since the request carries no mail id.
    auto mail = RewardStore(ctx.Store()).ClaimMail(ctx.PlayerId(), "currency", code, amount);
    if (!mail) return json{{"result", "failed"}};
    ctx.AddCurrency(code, amount);
    return json{{"result", "ok"}, {"type", code}, {"amount", amount}};
}

json ReciveItem(CloudContext& ctx, const json& args) {
    const std::string itemId = Text(args, "ItemId");
    const int amount = RequiredInteger(args, "Amount", 1, kMaxItemGift);
    auto mail = RewardStore(ctx.Store()).ClaimMail(ctx.PlayerId(), "item", itemId, amount);
    if (!mail) return json{{"result", "failed"}};
    // The item id is repeated once per unit: an amount of 3 grants a list of three.
    GrantResult grant = ctx.GrantItems(
        std::vector<std::string>(static_cast<size_t>(amount), itemId), mail->catalogVersion);
    // Read after the grant, so the new items are in it.
    const InventoryResult inventory{ctx.Store().Inventory(ctx.PlayerId()), grant.balances};
    return json{{"result", "ok"},
                {"getInventory", json(inventory).dump()},
                {"ReciveAmount", std::to_string(amount)},
                {"ItemGrantResults", json(grant.items).dump()}};
}

}  // namespace

// Overwrites the id, player and creation time whatever the caller set; sender, message and gift
// stay as given.
std::string SendMail(CloudContext& ctx, MailRow mail) {
    mail.mailId = ctx.NewInstanceId();
    mail.accountId = ctx.PlayerId();
    mail.createdMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(ctx.Now().time_since_epoch()).count();
    if (mail.catalogVersion.empty()) mail.catalogVersion = ctx.Content().DefaultCatalogVersion();
    RewardStore(ctx.Store()).InsertMail(mail);
    return mail.mailId;
}

void RegisterMailFunctions(CloudFunctionRegistry& registry) {
    // These strings are the names a call must use, so their spelling has to stay.
    registry.Register("GetMail", GetMail);
    registry.Register("DeleteMail", DeleteMail);
    registry.Register("ReciveCurrency", ReciveCurrency);
    registry.Register("ReciveItem", ReciveItem);
}

}  // namespace Services
