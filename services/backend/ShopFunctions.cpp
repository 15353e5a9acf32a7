/*
 * Runs the daily shop: offers drawn from drop tables, purchases with jewels or coins, driver
 * upgrades and one free ball a day for a video. GetShopItemList starts a new rotation when the old
 * one has ended, writing each slot's offer and its "none" purchase mark to read-only records.
 * BuyShopEvaluateRandom later checks the device's request against those records, and refuses slot
 * purchases while a rotation is due. Handlers finish their checks before charging, and report
 * ordinary obstacles such as a low balance as a word inside a normal reply, whereas Refuse is for
 * requests that do not fit the shop.
 */
#include "services/backend/ShopFunctions.h"

#include <algorithm>
#include <set>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudArgs.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/TimeText.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudArgs;

namespace {

// The end of the current rotation, not its start.
const char* const kUpdateTime = "Shop-UpdateTime-1";
// The day of the last video grant; it is compared with today's as text, so a new day lifts the
// limit without a reset.
const char* const kVideoDay = "ShopVideo-Day";
const char* const kVideoReply = "ShopVideo-Reply";
constexpr int kMaxCount = 9999;
// Draws per slot to find an offer not already shown in another slot of its row.
constexpr int kOfferDraws = 8;

// Slot name ("Avatar-1") to the drop table its offers come from, in table order.
std::vector<std::pair<std::string, std::string>> Slots(CloudContext& ctx) {
    // A missing or malformed slot table yields an empty list, which leaves the shop without slot
    // offers but does not raise an error.
    std::vector<std::pair<std::string, std::string>> out;
    const auto& title = ctx.Content().TitleData();
    auto it = title.find("ShopSlotTable");
    if (it == title.end()) return out;
    json table = json::parse(it->second, nullptr, false);
    if (!table.is_object()) return out;
    for (auto& [slot, drop] : table.items())
        if (drop.is_string()) out.emplace_back(slot, drop.get<std::string>());
    return out;
}

// "Avatar-1" gives "Avatar"; a name without a dash is its own row.
std::string Row(const std::string& slot) {
    return slot.substr(0, slot.find('-'));
}

// One weighted draw of a drop table down to a catalog item id.
std::string Draw(CloudContext& ctx, const std::string& id, int depth = 0) {
    const DropTable* table = ctx.Content().FindDropTable(id);
    // An id that names no drop table is already the result. The depth limit ends tables that refer
    // to each other in a circle, returning the id reached at that point.
    if (!table || depth > 8) return id;
    int total = 0;
    for (const auto& e : table->entries) total += std::max(0, e.second);
    // Without a positive weight there is nothing to draw, and the modulo below would divide by
    // zero.
    if (total <= 0) return {};
    int roll = static_cast<int>(ctx.Random()() % static_cast<uint64_t>(total));
    for (const auto& e : table->entries) {
        // With weights 30 and 70, a roll of 45 drops to 15 and then to -55, so the second entry
        // wins; rolls 0 to 29 pick the first. Negative weights count as zero here just as in the
        // total, and a zero weight can never bring the roll below zero.
        roll -= std::max(0, e.second);
        if (roll < 0) return Draw(ctx, e.first, depth + 1);
    }
    return {};
}

// A missing or unreadable time counts as due, which gives a new account its first offers. The
// exact end moment is already due.
bool RotationDue(CloudContext& ctx) {
    auto next = TimeText::Parse(ctx.ReadOnlyValue(kUpdateTime).value_or(""));
    return !next || *next <= ctx.Now();
}

// Redraws every slot, keeping the offers of one row apart where the draws allow it.
void Rotate(CloudContext& ctx) {
    std::map<std::string, std::set<std::string>> shown;
    for (const auto& [slot, drop] : Slots(ctx)) {
        std::string offer;
        for (int i = 0; i < kOfferDraws; ++i) {
            offer = Draw(ctx, drop);
            // Stops at the first offer new to the row. If all eight draws repeat, the last one is
            // kept, so a small drop table can show an item twice.
            if (!shown[Row(slot)].count(offer)) break;
        }
        shown[Row(slot)].insert(offer);
        ctx.SetReadOnlyValue(slot + "-Slot-Result", offer);
        // Clears the purchase mark of the last rotation; without this the slot would stay sold.
        ctx.SetReadOnlyValue(slot + "-Slot-Buy", "none");
    }
    // The next rotation is the next server midnight: always in the future.
    ctx.SetReadOnlyValue(kUpdateTime, TimeText::Format(NextDayStart(ctx.Now())));
}

json GetShopItemList(CloudContext& ctx, const json& args) {
    const std::string page = Text(args, "pagenumber");
    if (page != "1" && page != "2") Refuse("no shop page " + page.substr(0, 8));
    // Has to precede the reads below, or the page would show offers that can no longer be bought.
    if (RotationDue(ctx)) Rotate(ctx);
    // Page 1: caddies and drivers; page 2: balls and golf tees.
    std::map<std::string, std::string> records;
    for (const auto& [slot, drop] : Slots(ctx)) {
        const std::string row = Row(slot);
        // Skips a slot when its row and the page disagree: "Ball" on page 1 compares false with
        // true and is left out. Any row other than these two names falls to page 2.
        if ((row == "Avatar" || row == "Driver") != (page == "1")) continue;
        for (const char* suffix : {"-Slot-Result", "-Slot-Buy"})
            records[slot + suffix] = ctx.ReadOnlyValue(slot + suffix).value_or("");
    }
    records[kUpdateTime] = ctx.ReadOnlyValue(kUpdateTime).value_or("");
    return json{{"result", "ok"}, {"action", "update"}, {"data", Echo(records)}};
}

json GetVideoState(CloudContext& ctx, const json&) {
    // "True" means today's video ball is already taken; dayResult tells when the next one becomes
    // available.
    const bool taken = ctx.ReadOnlyValue(kVideoDay).value_or("") == DayOf(ctx.Now());
    return json{{"result", taken ? "True" : "False"},
                {"dayResult", TimeText::Format(NextDayStart(ctx.Now()))}};
}

// The argument is optional and falls back to the default catalog. Later code relies on the check
// that the catalog exists; OfferedBallPack dereferences it without testing.
std::string Version(CloudContext& ctx, const json& args, const char* key) {
    std::string version = Text(args, key, false);
    if (version.empty()) version = ctx.Content().DefaultCatalogVersion();
    if (!ctx.Content().Catalog(version)) Refuse("no catalog " + version.substr(0, 16));
    return version;
}

std::string CustomValue(const CatalogItem& item, const std::string& key) {
    // Malformed data, a missing key and a value that is not a string all read as empty.
    json cd = json::parse(item.customData.empty() ? "{}" : item.customData, nullptr, false);
    if (!cd.is_object()) return {};
    auto it = cd.find(key);
    return it != cd.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The catalog offer a "{key}-{value}" shop key names, for the given keys.
const CatalogItem* CatalogOffer(CloudContext& ctx, const std::string& version,
                                const std::string& shopKey,
                                std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const std::string prefix = std::string(key) + "-";
        // "BALLCARD-3" is looked up as key "BALLCARD" with value "3". The first matching prefix
        // decides, and the result may still be null when no item carries that value.
        if (shopKey.rfind(prefix, 0) != 0) continue;
        return ctx.Content().FindItemByCustomData(version, key, shopKey.substr(prefix.size()));
    }
    return nullptr;
}

// Only shapes the reply entry; no balance is changed.
json Change(const std::string& code, int balance, int change) {
    return ModifyCurrencyResult{code, balance, change};
}

// The outer result stays "ok" even for a declined purchase; the outcome is the word inside "data".
json Word(const std::string& word) {
    return json{{"result", "ok"}, {"action", "buy"}, {"data", json{{"result", word}}}};
}

// The price of a bundle as the shop charges it: jewels when it has a jewel price.
std::pair<std::string, int> PriceOf(const CatalogItem& item) {
    // Jewels are looked up first, so an item priced in both is charged in jewels. An empty code
    // means that it has neither price. The cap keeps a price above INT32_MAX from turning negative
    // in the conversion.
    for (const char* code : {"GJ", "GC"}) {
        auto it = item.virtualCurrencyPrices.find(code);
        if (it != item.virtualCurrencyPrices.end())
            return {code, static_cast<int>(std::min<uint32_t>(it->second, INT32_MAX))};
    }
    return {"", 0};
}

const char* LackWord(const std::string& code) {
    return code == "GJ" ? "Lack of jewelry" : "Lack of coin";
}

// Sells either a rotating slot offer, once per rotation, or a fixed catalog card. In both cases
// the bundle the device names must be the one the server finds under the key.
json BuyShopEvaluateRandom(CloudContext& ctx, const json& args) {
    const std::string key = Text(args, "range");
    const std::string bundleId = Text(args, "bundleItemId");
    const std::string version = Version(ctx, args, "catalogversion");
    std::string offer;
    std::string buyKey;
    const std::string slotSuffix = "-Slot-Result";
    // The length test comes first so that the subtraction cannot wrap and the slot name is not
    // empty.
    if (key.size() > slotSuffix.size() &&
        key.compare(key.size() - slotSuffix.size(), slotSuffix.size(), slotSuffix) == 0) {
        const std::string slot = key.substr(0, key.size() - slotSuffix.size());
        const auto slots = Slots(ctx);
        // Limits the record keys used below to slots of the table, since the key comes from the
        // device.
        if (std::none_of(slots.begin(), slots.end(), [&](auto& s) { return s.first == slot; }))
            Refuse("no shop slot " + slot.substr(0, 32));
        // An offer of a rotation that has ended is no longer sold.
        if (RotationDue(ctx)) return Word("not today buy");
        offer = ctx.ReadOnlyValue(key).value_or("");
        buyKey = slot + "-Slot-Buy";
    } else if (const CatalogItem* item =
                   CatalogOffer(ctx, version, key, {"BALLCARD", "BALLPOPUP", "GOLFTEECARD"})) {
        // buyKey stays empty for a card, so it can be bought repeatedly and no purchase mark is
        // written.
        offer = item->itemId;
    } else {
        Refuse("nothing is sold under " + key.substr(0, 32));
    }
    if (offer.empty() || offer != bundleId)
        Refuse(bundleId.substr(0, 32) + " is not on offer here");
    const CatalogItem* bundle = ctx.Content().FindItem(version, bundleId);
    const auto [code, price] = bundle ? PriceOf(*bundle) : std::pair<std::string, int>{"", 0};
    if (!bundle || !bundle->IsBundle() || code.empty())
        Refuse(bundleId + " is not sold in the shop");

    if (!buyKey.empty() && ctx.ReadOnlyValue(buyKey).value_or("none") != "none")
        return Word("not today buy");
    // The bundle's first item stands for the whole in the ownership checks: an avatar already held
    // is not sold again, and 9999 held uses stop the sale while 9998 still pass.
    const std::string& first = bundle->bundle->bundledItems.front();
    const CatalogItem* item = ctx.Content().FindItem(version, first);
    auto held = ctx.Store().FindInstanceOfItem(ctx.PlayerId(), first);
    if (held && item && item->itemClass == "avatar") return Word("have an avatar item");
    if (held && held->remainingUses.value_or(0) >= kMaxCount) return Word("count 9999");
    if (ctx.Balance(code) < price) return Word(LackWord(code));

    ctx.AddCurrency(code, -price);
    GrantResult g = ctx.GrantItems({bundleId}, version);
    // Marks the slot as sold until Rotate resets it; the check for "none" above reads this record.
    if (!buyKey.empty()) ctx.SetReadOnlyValue(buyKey, "buy");
    const int gj = g.balances["GJ"];
    const int gc = g.balances["GC"];
    json data{{"result", "ok"},
              {"action", "buy"},
              {"ResultJewelry", gj},
              {"ResultCoin", gc},
              {"ResultItem", static_cast<int>(bundle->bundle->bundledItems.size())},
              {"buyKey", buyKey},
              {"buyKeyValue", buyKey.empty() ? "" : "buy"},
              {"SubtractJewelryUserVirtualCurrency", Change("GJ", gj, code == "GJ" ? -price : 0)},
              {"SubtractCoinUserVirtualCurrency", Change("GC", gc, code == "GC" ? -price : 0)},
              {"ItemGrantResults", g.items}};
    return json{{"result", "ok"}, {"action", "buy"}, {"data", data}};
}

json BuyShopVirtualCurrency(CloudContext& ctx, const json& args) {
    const std::string key = Text(args, "range");
    const std::string bundleId = Text(args, "bundleItemId");
    const std::string version = Version(ctx, args, "catalogversion");
    const CatalogItem* pack = CatalogOffer(ctx, version, key, {"COINCARD"});
    if (!pack || pack->itemId != bundleId || !pack->bundle)
        Refuse(bundleId.substr(0, 32) + " is not a coin pack here");
    const auto [code, price] = PriceOf(*pack);
    if (code.empty()) Refuse(bundleId + " is not sold for jewels or coins");
    if (ctx.Balance(code) < price) return Word(LackWord(code));
    // Balances are taken before the charge, after it and after the grant, so that payment and gain
    // can be reported apart. With 100 jewels, a price of 30 and a pack of 500 coins,
    // subtractJewelry is 30, its change entry is -30 and addCoin is 500.
    const int gjBefore = ctx.Balance("GJ");
    const int gcBefore = ctx.Balance("GC");
    ctx.AddCurrency(code, -price);
    const int gjPaid = ctx.Balance("GJ");
    const int gcPaid = ctx.Balance("GC");
    GrantResult g = ctx.GrantItems({bundleId}, version);
    const int gj = g.balances["GJ"];
    const int gc = g.balances["GC"];
    json data{{"result", "ok"},
              {"action", "buy"},
              {"subtractJewelry", gjBefore - gjPaid},
              {"subtractCoin", gcBefore - gcPaid},
              {"addJewelry", gj - gjPaid},
              {"addCoin", gc - gcPaid},
              {"SubtractJewelryUserVirtualCurrency", Change("GJ", gjPaid, gjPaid - gjBefore)},
              {"SubtractCoinUserVirtualCurrency", Change("GC", gcPaid, gcPaid - gcBefore)},
              {"AddJewelryUserVirtualCurrency", Change("GJ", gj, gj - gjPaid)},
              {"AddCoinUserVirtualCurrency", Change("GC", gc, gc - gcPaid)}};
    return json{{"result", "ok"}, {"action", "buy"}, {"data", data}};
}

int CustomInt(const CatalogItem& item, const std::string& key, int fallback) {
    const std::string v = CustomValue(item, key);
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12x" or an absent key gives the
    // fallback.
    return v.empty() || *end ? fallback : static_cast<int>(n);
}

json UpgradeWord(const std::string& word) {
    return json{{"result", "ok"}, {"action", "upgrade"}, {"data", json{{"result", word}}}};
}

// Raises a held driver by one level, paying with copies of it and coins. Both costs are those
// listed for the current level.
json ItemUpgrade(CloudContext& ctx, const json& args) {
    const std::string id = Text(args, "upgradeItemId", false);
    const std::string version = Version(ctx, args, "catalogversion");
    if (id.empty()) return UpgradeWord("no upgradeItemId");
    const CatalogItem* item = ctx.Content().FindItem(version, id);
    if (!item) return UpgradeWord("no catalogsitemId");
    auto held = ctx.Store().FindInstanceOfItem(ctx.PlayerId(), id);
    if (!held) return UpgradeWord("no upgradeItemId");
    int level = 1;
    if (auto ul = held->customData.find("ul"); ul != held->customData.end())
        level = std::max(1, std::atoi(ul->second.c_str()));
    const int max = CustomInt(*item, "maxul", 0);
    // At level 2 this reads "ulcount-2" and "ulcoin-2". With 10 copies and 500 coins listed, a
    // player holding 14 copies keeps 4 and reaches level 3.
    const int need = CustomInt(*item, "ulcount-" + std::to_string(level), 0);
    const int cost = CustomInt(*item, "ulcoin-" + std::to_string(level), 0);
    if (item->itemClass != "driver" || max <= 0 || need <= 0 || cost <= 0)
        return UpgradeWord("no CustomData catalogsitemId");
    if (level >= max || held->remainingUses.value_or(0) < need) return UpgradeWord("Lack of count");
    if (ctx.Balance("GC") < cost) return UpgradeWord("Lack of coin");
    const ModifyCurrencyResult paid = ctx.AddCurrency("GC", -cost);
    // The dereference holds because need is positive and a missing count, read as 0, was turned
    // away above.
    held->remainingUses = *held->remainingUses - need;
    held->customData["ul"] = std::to_string(level + 1);
    // The driver stays held at no copies: it is still the player's driver.
    ctx.Store().PutInstance(ctx.PlayerId(), *held);
    json data{{"result", "ok"},
              {"action", "upgrade"},
              {"upgradelevelcount", need},
              {"upgradelevelcoin", cost},
              {"SubtractCoinUserVirtualCurrency", paid},
              {"inventoryupgradeItem", *held}};
    return json{{"result", "ok"}, {"action", "upgrade"}, {"data", data}};
}

// The ball pack a shop card offers for this ball: its ball card, or a ball slot of today.
const CatalogItem* OfferedBallPack(CloudContext& ctx, const std::string& version,
                                   const std::string& ballId) {
    // Accepts null, so a failed catalog lookup can be passed straight in.
    auto firstIs = [&](const CatalogItem* b) {
        return b && b->IsBundle() && b->bundle->bundledItems.front() == ballId;
    };
    const auto* catalog = ctx.Content().Catalog(version);
    // Permanent ball cards are tried before the slots, so a ball offered both ways is granted as
    // its card's pack. The returned pointer refers into the catalog and is not owned by the
    // caller.
    for (const auto& item : *catalog)
        if (!CustomValue(item, "BALLCARD").empty() && firstIs(&item)) return &item;
    for (const auto& [slot, drop] : Slots(ctx)) {
        if (Row(slot) != "Ball") continue;
        const CatalogItem* b =
            ctx.Content().FindItem(version, ctx.ReadOnlyValue(slot + "-Slot-Result").value_or(""));
        if (firstIs(b)) return b;
    }
    return nullptr;
}

// Grants one offered ball pack per day. The day record is the limit; the reply record lets a
// repeated request get the same answer without a second grant.
json VideoRewardBall(CloudContext& ctx, const json& args) {
    const std::string ball = Text(args, "index");
    const std::string version = Version(ctx, args, "CatalogVersion");
    const std::string today = DayOf(ctx.Now());
    if (ctx.ReadOnlyValue(kVideoDay).value_or("") == today) {
        // The retry of today's grant gets its answer again; another ball gets nothing.
        json last = Record(ctx, kVideoReply);
        if (last.is_object() && last.value("ball", "") == ball) return last["reply"];
        Refuse("today's video ball was already taken");
    }
    const CatalogItem* pack = OfferedBallPack(ctx, version, ball);
    if (!pack) Refuse(ball.substr(0, 32) + " is not offered in the shop");
    GrantResult g = ctx.GrantItems({pack->itemId}, version);
    json reply{
        {"result", "ok"},
        {"rewardbox",
         json{{"result", "ok"}, {"ItemGrantResults", g.items}, {"VirtualCurrency", g.balances}}}};
    ctx.SetReadOnlyValue(kVideoDay, today);
    // Stores the ball beside the reply, because the retry check above compares it with the one
    // requested.
    SetRecord(ctx, kVideoReply, json{{"ball", ball}, {"reply", reply}});
    return reply;
}

}  // namespace

// The names are those the device calls. Registration is plain here, unlike RegisterRemembered for
// the reward boxes, and VideoRewardBall keeps its own reply for retries.
void RegisterShopFunctions(CloudFunctionRegistry& registry) {
    registry.Register("GetShopItemList", GetShopItemList);
    registry.Register("GetVideoState", GetVideoState);
    registry.Register("BuyShopEvaluateRandom", BuyShopEvaluateRandom);
    registry.Register("BuyShopVirtualCurrency", BuyShopVirtualCurrency);
    registry.Register("ItemUpgrade", ItemUpgrade);
    registry.Register("VideoRewardBall", VideoRewardBall);
}

}  // namespace Services
