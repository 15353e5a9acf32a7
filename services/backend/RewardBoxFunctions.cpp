/*
 * Runs three reward features on an account's read-only records: four box slots with a countdown, a
 * point box filled by matches, and chests sold for jewels. A slot's box moves through its state
 * record: PutRewardBox sets "unlock", Unlock replaces that with the end time of the countdown, and
 * Open or TimeClear grants the bundle and sets "none" again. A watched ad moves the end time
 * closer, or sets "open". Slot handlers work on a Slot copied out by LoadSlot, so a change lasts
 * only once SaveSlot writes it back. Success replies are built after that save.
 */
#include "services/backend/RewardBoxFunctions.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "services/backend/CloudArgs.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudReply.h"
#include "services/backend/RewardBoxInfoFunction.h"
#include "services/backend/TimeText.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudReply;

namespace {

// RewardBoxInfoFunction.cpp has its own constant of the same value; the two must change together,
// or some slots would get no default records.
constexpr int kSlots = 4;
constexpr const char* kJewels = "GJ";

// The per-slot read-only records, numbered 1..4 for slot index 0..3.
struct Slot {
    int index = 0;
    std::string state = "none";  // "none", "unlock", "open" or the end of the countdown
    int type = 0;
    std::string addTime = "none";
    int adCount = 0;
    int totalMinutes = 0;
    int purchase = 0;  // negative: locked until bought

    // Index 2 with suffix "-Type" gives "RewardBox-3-Type"; an empty suffix gives the state record
    // itself.
    std::string Key(const char* suffix) const {
        return "RewardBox-" + std::to_string(index + 1) + suffix;
    }
    std::string PurchaseKey() const { return "RewardBoxPurchase-" + std::to_string(index + 1); }
};

// Wraps the text in a one-key object so that Integer can do the parsing. An absent record, or one
// Integer gives no value for, reads as 0.
int ToInt(const std::optional<std::string>& text) {
    if (!text) return 0;
    json j = {{"v", *text}};
    return static_cast<int>(Integer(j, "v").value_or(0));
}

// Reads the six records of one slot. The index is not checked here: callers pass 0..3, from
// SlotIndex or from the loop in PutRewardBox.
Slot LoadSlot(CloudContext& ctx, int index) {
    RewardBoxInfoFunction(ctx, json::object());  // an account's first use writes the slots
    Slot s;
    s.index = index;
    s.state = ctx.ReadOnlyValue(s.Key("")).value_or("none");
    s.type = ToInt(ctx.ReadOnlyValue(s.Key("-Type")));
    s.addTime = ctx.ReadOnlyValue(s.Key("-AddBoxTime")).value_or("none");
    s.adCount = ToInt(ctx.ReadOnlyValue(s.Key("-AdTime")));
    // This spelling is part of the stored key and is repeated in SaveSlot, SlotReply and
    // RewardBoxInfoFunction; a change in one place would make the minutes read as 0.
    s.totalMinutes = ToInt(ctx.ReadOnlyValue(s.Key("-BoxTotlaMinTime")));
    s.purchase = ToInt(ctx.ReadOnlyValue(s.PurchaseKey()));
    return s;
}

// Writes all six records, changed or not, so the Slot must come from LoadSlot; a partly filled one
// would overwrite stored values with defaults.
void SaveSlot(CloudContext& ctx, const Slot& s) {
    ctx.SetReadOnlyValue(s.Key(""), s.state);
    ctx.SetReadOnlyValue(s.Key("-Type"), std::to_string(s.type));
    ctx.SetReadOnlyValue(s.Key("-AddBoxTime"), s.addTime);
    ctx.SetReadOnlyValue(s.Key("-AdTime"), std::to_string(s.adCount));
    ctx.SetReadOnlyValue(s.Key("-BoxTotlaMinTime"), std::to_string(s.totalMinutes));
    ctx.SetReadOnlyValue(s.PurchaseKey(), std::to_string(s.purchase));
}

// Leaves purchase alone, so a bought slot stays usable after its box is opened. Nothing is stored
// until SaveSlot runs.
void EmptySlot(Slot& s) {
    s.state = "none";
    s.type = 0;
    s.addTime = "none";
    s.adCount = 0;
    s.totalMinutes = 0;
}

// Time left on the slot's countdown: none for an empty slot, zero when ready.
std::optional<std::chrono::milliseconds> Remaining(const CloudContext& ctx, const Slot& s) {
    using std::chrono::milliseconds;
    if (s.state == "none") return std::nullopt;
    if (s.state == "open") return milliseconds(0);
    // A box not yet started reports its whole countdown. With zero minutes it would look ready,
    // which is why callers also test for "unlock".
    if (s.state == "unlock") return std::chrono::minutes(s.totalMinutes);
    auto end = TimeText::Parse(s.state);
    if (!end) return milliseconds(0);  // an unreadable end counts as run out
    return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(*end - ctx.Now()));
}

// The box type's rule: {"minutes": countdown, "bundle": what opening grants}.
json BoxType(const CloudContext& ctx, int type) {
    // An unknown type, or a rule that is not an object, comes back as JSON null; callers test
    // is_object before reading a field.
    json types = Rule(ctx, "RewardBoxTypes");
    const std::string key = std::to_string(type);
    if (!types.is_object() || !types.contains(key) || !types[key].is_object()) return nullptr;
    return types[key];
}

std::vector<std::string> SlotKeys(const char* suffix) {
    std::vector<std::string> keys;
    for (int n = 1; n <= kSlots; ++n) keys.push_back("RewardBox-" + std::to_string(n) + suffix);
    return keys;
}

// Echoes the records of all four slots whichever one was acted on, in failures as well. boxIndex
// counts from 0 while the record keys count from 1. Call it after SaveSlot so the echo carries the
// new values.
json SlotReply(CloudContext& ctx, const std::string& result, const std::string& action, int index) {
    std::vector<std::string> states = SlotKeys("");
    for (int n = 1; n <= kSlots; ++n) states.push_back("RewardBoxPurchase-" + std::to_string(n));
    return json{{"result", result},
                {"action", action},
                {"boxIndex", std::to_string(index)},
                {"userData", Echo(ctx, states)},
                {"userDataBoxType", Echo(ctx, SlotKeys("-Type"))},
                {"userDataBoxAddTime", Echo(ctx, SlotKeys("-AddBoxTime"))},
                {"userDataBoxAdCount", Echo(ctx, SlotKeys("-AdTime"))},
                {"userDataBoxTotalMin", Echo(ctx, SlotKeys("-BoxTotlaMinTime"))}};
}

json Unlock(CloudContext& ctx, Slot s) {
    json rule = BoxType(ctx, s.type);
    // Rejects an empty, running or open slot, a slot still locked behind a purchase, and a box of
    // unknown type, before anything is written.
    if (s.state != "unlock" || s.purchase < 0 || !rule.is_object())
        return SlotReply(ctx, "failed", "Unlock", s.index);
    // The minutes are read from the rule again, so the countdown follows the rule in force now and
    // not the figure stored when the box arrived.
    s.totalMinutes = rule.value("minutes", 0);
    s.state = TimeText::Format(ctx.Now() + std::chrono::minutes(s.totalMinutes));
    s.addTime = TimeText::Format(ctx.Now());
    s.adCount = 0;
    SaveSlot(ctx, s);
    return SlotReply(ctx, "ok", "Unlock", s.index);
}

// Grants the slot's box from its type's bundle and empties the slot.
json OpenSlot(CloudContext& ctx, Slot& s, const json& args, const std::string& action) {
    json rule = BoxType(ctx, s.type);
    const std::string bundle = rule.is_object() ? rule.value("bundle", "") : "";
    // Checked before the grant, so a box without a known bundle is neither granted nor removed
    // from its slot.
    if (bundle.empty()) Refuse("the slot holds a box of unknown type " + std::to_string(s.type));
    json grant = GrantBundle(ctx, bundle, args);
    // Clearing the slot is what stops a second opening: the state becomes "none", for which
    // Remaining returns no value and both Open and TimeClear answer "failed".
    EmptySlot(s);
    SaveSlot(ctx, s);
    json reply = SlotReply(ctx, "ok", action, s.index);
    reply["rewardbox"] = grant;
    return reply;
}

json Open(CloudContext& ctx, Slot s, const json& args) {
    auto left = Remaining(ctx, s);
    if (!left) return SlotReply(ctx, "failed", "Open", s.index);
    // "unlock" is tested on its own because a type with a zero-minute countdown has nothing left
    // to wait for, yet must still be started first.
    if (s.state == "unlock" || left->count() > 0)
        return SlotReply(ctx, "errortime", "Open", s.index);
    return OpenSlot(ctx, s, args, "Open");
}

// Ends the countdown for jewels and opens the box in the same step. The
// price is the server's, the one the slot shows: the box type's full price
// less a jewel for every ten minutes already waited (whole minutes left), never
// below nothing; a box not yet started costs the full price, a ready one nothing.
int TimeClearCost(const CloudContext& ctx, const Slot& s, std::chrono::milliseconds left) {
    json rule = BoxType(ctx, s.type);
    const int full = rule.is_object() ? rule.value("jewels", 0) : 0;
    // Must come before the waiting discount: an unstarted box has waited for nothing, whatever its
    // rule says now.
    if (s.state == "unlock") return full;
    if (left.count() <= 0) return 0;
    // At least 1, because the value is a divisor below.
    const int perJewel =
        std::max(1, RuleInt(ctx, "RewardBoxTimeClearMinutesPerJewel", nullptr, 10));
    // Falls back to the rule's minutes when the slot has no stored countdown length.
    const int total =
        s.totalMinutes > 0 ? s.totalMinutes : (rule.is_object() ? rule.value("minutes", 0) : 0);
    const int minutesLeft =
        static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(left).count());
    // With a full price of 18, 180 minutes in total and 95 min 30 s left, minutesLeft is 95, so 85
    // minutes are gone, 85 / 10 gives 8 and the cost is 10. Time cut by ads counts as waited,
    // since it lowers what is left. The clamp keeps a discount from passing zero and a longer
    // remainder from raising the price above full.
    return std::clamp(full - (total - minutesLeft) / perJewel, 0, full);
}

json TimeClear(CloudContext& ctx, Slot s, const json& args) {
    auto left = Remaining(ctx, s);
    if (!left || s.purchase < 0) return SlotReply(ctx, "failed", "TimeClear", s.index);
    // Priced before OpenSlot, which clears the state and minutes that the price is worked out
    // from. A ready box costs 0 and takes the same path.
    const int cost = TimeClearCost(ctx, s, *left);
    if (ctx.Balance(kJewels) < cost) return SlotReply(ctx, "Lack of jewelry", "TimeClear", s.index);
    const ModifyCurrencyResult paid = ctx.AddCurrency(kJewels, -cost);
    json reply = OpenSlot(ctx, s, args, "TimeClearOpen");
    reply["userVCurrency"] = Currency(paid);
    reply["cost"] = cost;
    return reply;
}

// Sells a slot, not a box: only a negative purchase value can be bought off, so a repeat on a
// bought slot fails without a charge.
json Purchase(CloudContext& ctx, Slot s) {
    if (s.purchase >= 0) return SlotReply(ctx, "failed", "Purchase", s.index);
    // Title data element index + 1 is the price of slot index (the device shows the same).
    json prices = json::parse(ctx.Content().TitleData().count("PurchaseRewardBoxCost")
                                  ? ctx.Content().TitleData().at("PurchaseRewardBoxCost")
                                  : "null",
                              nullptr, false);
    // Slot index 2 reads element 3, so selling all four slots takes an array of at least five
    // elements. A missing entry was parsed as null and malformed text as a discarded value;
    // neither is an array, so both end in "failed" below.
    const size_t at = static_cast<size_t>(s.index) + 1;
    if (!prices.is_array() || at >= prices.size() || !prices[at].is_number_integer() ||
        prices[at].get<int>() <= 0)
        return SlotReply(ctx, "failed", "Purchase", s.index);
    const int price = prices[at].get<int>();
    if (ctx.Balance(kJewels) < price) return SlotReply(ctx, "Lack of jewelry", "Purchase", s.index);
    const ModifyCurrencyResult paid = ctx.AddCurrency(kJewels, -price);
    // Zero is enough to lift the lock, since the checks elsewhere look for a negative value. The
    // slot's other fields are saved back as they were loaded.
    s.purchase = 0;
    SaveSlot(ctx, s);
    json reply = SlotReply(ctx, "ok", "Purchase", s.index);
    reply["userVCurrency"] = Currency(paid);
    return reply;
}

// Limits the device's index to 0..3, the range LoadSlot and the price lookup rely on.
int SlotIndex(const json& args, const char* key) {
    return RequiredInteger(args, key, 0, kSlots - 1);
}

// Handles the slot actions of the device. "Add" is turned away before a slot is loaded, because
// boxes arrive through PutRewardBox.
json RewardBox0617(CloudContext& ctx, const json& args) {
    const std::string condition = Text(args, "condition");
    if (condition == "Add") Refuse("boxes are put in slots by the match reward only");
    Slot s = LoadSlot(ctx, SlotIndex(args, "index"));
    if (condition == "Unlock") return Unlock(ctx, s);
    if (condition == "Open") return Open(ctx, s, args);
    if (condition == "TimeClear") return TimeClear(ctx, s, args);
    Refuse("unknown condition");
}

// Buys a locked slot, or clears a countdown through the same TimeClear that RewardBox0617 uses.
json RewardBoxPurchase(CloudContext& ctx, const json& args) {
    const std::string condition = Text(args, "condition");
    Slot s = LoadSlot(ctx, SlotIndex(args, "index"));
    if (condition == "Purchase") return Purchase(ctx, s);
    if (condition == "TimeClear") return TimeClear(ctx, s, args);
    Refuse("unknown condition");
}

// A watched ad takes time off a running countdown, a few times per box: the
// server's cut for the ads already watched (the slot shows the same minutes).
std::chrono::minutes AdCut(const CloudContext& ctx, int adsBefore) {
    json rule = Rule(ctx, "RewardBoxAdCut");
    json cuts = rule.is_object() && rule.contains("minutes") ? rule["minutes"] : json(nullptr);
    // Without a list of cuts, an ad is worth 60 minutes.
    if (!cuts.is_array() || cuts.empty()) return std::chrono::minutes(60);
    // Ads beyond the end of the list repeat its last entry: with cuts of 60 and 30 minutes, counts
    // 0, 1 and 2 give 60, 30 and 30. The lower bound keeps a negative stored count from becoming a
    // huge index.
    const json& cut = cuts[std::min(static_cast<size_t>(std::max(0, adsBefore)), cuts.size() - 1)];
    // An entry that is negative or not an integer takes off nothing, so a cut cannot lengthen the
    // countdown.
    return std::chrono::minutes(cut.is_number_integer() ? std::max(0, cut.get<int>()) : 0);
}

json SubstractTimer(CloudContext& ctx, const json& args) {
    Slot s = LoadSlot(ctx, SlotIndex(args, "BoxIndex"));
    auto left = Remaining(ctx, s);
    // Only a running countdown can be cut. An unstarted box also reports time left, hence the
    // separate test for "unlock".
    if (!left || s.state == "unlock" || left->count() <= 0) return json{{"result", "failed"}};
    if (s.adCount >= RuleInt(ctx, "RewardBoxAdCut", "max", 3))
        return json{{"result", "errorcount"}};
    const auto cut = AdCut(ctx, s.adCount);
    // With a cut of 60 minutes, 45 left becomes "open", while 90 left becomes an end time 30
    // minutes from now. totalMinutes stays as it was, so TimeClearCost sees the cut as time
    // waited.
    s.state = *left <= cut ? "open" : TimeText::Format(ctx.Now() + (*left - cut));
    ++s.adCount;
    SaveSlot(ctx, s);
    return json{{"result", "ok"},
                {"RewardBoxKey", s.index},
                {"BalanceTime", s.state},
                {"AdTimeCount", s.adCount}};
}

// ---- reward-point box ----

constexpr const char* kPoints = "RewardPointBox";
// Holds the moment from which points may be collected again; OpenPointBox writes it.
constexpr const char* kPointsTime = "RewardPointBox-UpdateTime";

json PointReply(CloudContext& ctx, const std::string& result) {
    // The device applies a point-box reply only when it names the box.
    return json{
        {"result", result}, {"action", kPoints}, {"userData", Echo(ctx, {kPoints, kPointsTime})}};
}

// An absent or unreadable time means no wait, and so does a time equal to now.
bool PointsWaiting(CloudContext& ctx) {
    auto at = ctx.ReadOnlyValue(kPointsTime);
    auto t = at ? TimeText::Parse(*at) : std::nullopt;
    return t && *t > ctx.Now();
}

json AddRewardPoint(CloudContext& ctx, const json& args) {
    const int fairways = RequiredInteger(args, "FairwayCount", 0, 1000);
    if (PointsWaiting(ctx)) return PointReply(ctx, "errortime");
    const int max = RuleInt(ctx, "RewardPoint", "max", 10);
    const int perMatch = RuleInt(ctx, "RewardPoint", "perMatch", 3);
    // The clamp brings a stored count above a since-lowered maximum back into range.
    const int before = std::clamp(ToInt(ctx.ReadOnlyValue(kPoints)), 0, max);
    // Points come with a paid game whose outcome the server settled, once per
    // game: a retry, or a call without such a game, adds nothing.
    json game = CloudArgs::Record(ctx, "Match-Pending");
    const std::string state = game.is_object() ? game.value("state", "") : "";
    const bool settled = state == "won" || state == "lost" || state == "returned";
    int after = before;
    if (settled && !game.value("pointsAdded", false)) {
        // With 9 points before, a maximum of 10, three per match and 5 fairways, min(5, 3) is 3
        // and min(10, 12) is 10, so "added" reports 1.
        after = std::min(max, before + std::min(fairways, perMatch));
        ctx.SetReadOnlyValue(kPoints, std::to_string(after));
        // Set even when no point was gained, as with a full box or no fairways, so the same game
        // cannot pay later.
        game["pointsAdded"] = true;
        CloudArgs::SetRecord(ctx, "Match-Pending", game);
    }
    json reply = PointReply(ctx, "ok");
    reply["added"] = after - before;
    return reply;
}

// The wait is checked first, then the count, which must have reached the maximum. Both refusals
// fall through to the end, where an empty grant is attached so that "rewardbox" is present in
// every reply.
json OpenPointBox(CloudContext& ctx, const json& args) {
    const int max = RuleInt(ctx, "RewardPoint", "max", 10);
    json reply;
    if (PointsWaiting(ctx)) {
        reply = PointReply(ctx, "errortime");
    } else if (ToInt(ctx.ReadOnlyValue(kPoints)) < max) {
        reply = PointReply(ctx, "failed");
    } else {
        json rule = Rule(ctx, "RewardPoint");
        json grant = GrantBundle(ctx, rule.is_object() ? rule.value("bundle", "") : "", args);
        // Resetting the count and starting the wait belong to the grant: without the reset the
        // full box could be opened again.
        ctx.SetReadOnlyValue(kPoints, "0");
        ctx.SetReadOnlyValue(
            kPointsTime, TimeText::Format(ctx.Now() + std::chrono::minutes(RuleInt(
                                                          ctx, "RewardPoint", "waitMinutes", 0))));
        reply = PointReply(ctx, "ok");
        reply["rewardbox"] = grant;
        return reply;
    }
    reply["rewardbox"] = NothingGranted(ctx);
    return reply;
}

// ---- chest ----

json BuyChest(CloudContext& ctx, const json& args) {
    json chests = Rule(ctx, "ChestBoxes");
    const int kinds = chests.is_array() ? static_cast<int>(chests.size()) : 0;
    if (kinds == 0) Refuse("no chests on sale");
    // boxType in the arguments is a position in the chest list; the chest's own boxType, read
    // below, is a key of the slot-box rules. A chest therefore grants the same bundle as a slot
    // box of that type.
    const int kind = RequiredInteger(args, "boxType", 0, kinds - 1);
    const json& chest = chests[static_cast<size_t>(kind)];
    const int price = chest.value("price", 0);
    json box = BoxType(ctx, chest.value("boxType", 0));
    // Checked before the balance, so a chest without a positive price is never given away.
    if (price <= 0 || !box.is_object()) Refuse("the chest has no price or contents");
    json reply = {{"type", std::to_string(kind)}};
    if (ctx.Balance(kJewels) < price) {
        reply["result"] = "Lack of jewelry";
        reply["rewardbox"] = NothingGranted(ctx);
        return reply;
    }
    const ModifyCurrencyResult paid = ctx.AddCurrency(kJewels, -price);
    reply["rewardbox"] = GrantBundle(ctx, box.value("bundle", ""), args);
    reply["result"] = "ok";
    reply["userVCurrency"] = Currency(paid);
    return reply;
}

}  // namespace

// An unknown type returns before any slot is read. Otherwise slots are tried in index order.
int PutRewardBox(CloudContext& ctx, int boxType) {
    json rule = BoxType(ctx, boxType);
    if (!rule.is_object()) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot s = LoadSlot(ctx, i);
        // Passes over slots still locked behind a purchase and slots holding a box in any state,
        // "open" included.
        if (s.purchase < 0 || s.state != "none") continue;
        s.state = "unlock";
        s.type = boxType;
        s.addTime = TimeText::Format(ctx.Now());
        s.adCount = 0;
        s.totalMinutes = rule.value("minutes", 0);
        SaveSlot(ctx, s);
        return i;
    }
    return -1;
}

// Ties the names the device calls to the handlers. "RewardBox" leads to the slot purchase, while
// unlocking and opening come in under "RewardBox_0617".
void RegisterRewardBoxFunctions(CloudFunctionRegistry& registry) {
    RegisterRemembered(registry, {
                                     {"RewardBox_0617", RewardBox0617},
                                     {"RewardBox", RewardBoxPurchase},
                                     {"SubstractRewardBoxTimer_0330", SubstractTimer},
                                     {"AddRewardPoint_0115", AddRewardPoint},
                                     {"GetRewardBox_0115", OpenPointBox},
                                     {"BuyRewardBox_0522", BuyChest},
                                 });
}

}  // namespace Services
