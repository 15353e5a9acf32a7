/*
 * Turns a coupon code into a mailbox gift, at most once per code in the player's used list. The
 * code is looked up in the server's "Coupons" rule, then in that list; only then is the gift
 * checked, the code recorded and the mail sent. Expected misses come back as a "detaile" number,
 * while a broken table entry is refused.
 */
#include "services/backend/CouponFunctions.h"

#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudReply.h"
#include "services/backend/MailFunctions.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudReply;

namespace {

// The player's read-only record of the codes taken, a JSON list.
constexpr const char* kUsedKey = "UsedCoupons";
// Counted in bytes: 64 still reaches the table, 65 is answered as not registered.
constexpr size_t kMaxCodeLength = 64;

// The answers the device knows: 0 granted, 1 already taken by this player, 3 no such code.
constexpr int kGranted = 0, kAlreadyUsed = 1, kNotRegistered = 3;

json UseCoupon(CloudContext& ctx, const json& args) {
    const std::string code = Text(args, "Code");
    if (code.empty() || code.size() > kMaxCodeLength) return json{{"detaile", kNotRegistered}};
    const json table = Rule(ctx, "Coupons");
    if (!table.is_object() || !table.contains(code) || !table[code].is_object())
        return json{{"detaile", kNotRegistered}};
    const json& gift = table[code];

    json used = json::array();
    // Parsing without exceptions gives a non-array for unreadable text, so the list then starts
    // empty.
    if (auto stored = ctx.ReadOnlyValue(kUsedKey)) {
        json read = json::parse(*stored, nullptr, false);
        if (read.is_array()) used = std::move(read);
    }
    for (const auto& c : used)
        if (c.is_string() && c.get<std::string>() == code) return json{{"detaile", kAlreadyUsed}};

    // A missing id or amount becomes "" or 0 and is refused below, before the code is marked used.
    const std::string id = gift.value("id", "");
    const int amount = gift.value("amount", 0);
    if (id.empty() || amount <= 0) Refuse("coupon " + code + " has no gift");
    MailRow mail;
    mail.sender = "Coupon";
    mail.message = code;
    mail.amount = amount;
    mail.giftId = id;
    std::string itemText;
    // With amount 500, "GC" gives "GC-500"; an item gives "ITEM-", its display name, then "-500".
    if (id == "GC" || id == "GJ") {
        mail.giftKind = "currency";
        itemText = id + "-" + std::to_string(amount);
    } else {
        const CatalogItem* item = ctx.Content().FindItem(ctx.Content().DefaultCatalogVersion(), id);
        if (!item) Refuse("coupon " + code + " names no catalog item");
        mail.giftKind = "item";
        itemText = "ITEM-" + item->displayName + "-" + std::to_string(amount);
    }
    // Written after every check above, so a refused coupon stays unused.
    used.push_back(code);
    ctx.SetReadOnlyValue(kUsedKey, used.dump());
    const std::string mailId = SendMail(ctx, mail);
    return json{{"detaile", kGranted}, {"itemId", itemText}, {"mailId", mailId}};
}

}  // namespace

void RegisterCouponFunctions(CloudFunctionRegistry& registry) {
    registry.Register("UseCoupon", UseCoupon);
}

}  // namespace Services
