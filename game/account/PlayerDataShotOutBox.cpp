// The account mirror's rewards locked by a time per label: the challenge boxes and the
// warm-up coins, the tutorial box, the ad-movie box with its daily count, and the movie
// share. The back-end sets every time and grants; these send its functions and apply the
// replies.
#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/BoxState.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardRequest.h"
#include "game/account/RewardScreens.h"
#include "game/account/ServerTime.h"
#include "game/texts/LanguageManager.h"
#include "services/device/Device.h"

namespace {

// The label is also the callback's key, and TimeKey turns it into the text of kAdMovieBoxTime. The
// day time belongs to a different label, so OnCompleteAdMovieBox has to store it separately.
constexpr const char* kAdMovieBox = "AdMovieBox";
constexpr const char* kAdMovieBoxTime = "AdMovieBox-UpdateTime";
constexpr const char* kAdMovieBoxDayTime = "AdMovieBoxDay-UpdateTime";
constexpr const char* kMovieShareTime = "MovieShare-UpdateTime";
// The home screen reads a count of 8 or more as a new day's first box.
constexpr int kAdMovieBoxDayCount = 8;

// The naming rule that ties a label to its stored time: "TutorialBox" gives
// "TutorialBox-UpdateTime". The replies use it on their "action" to find the time in the echoed
// user data.
std::string TimeKey(const std::string& label) {
    return label + "-UpdateTime";
}

// Gives null both for an unknown label and for an entry holding an empty function, so a non-null
// result can be called. It points at the map entry itself, so a new claim for the label changes
// what it points to.
const PlayerData::ShotOutBoxCallback* CallbackOf(const PlayerData& p, const std::string& label) {
    auto it = p.dicShoutOutBoxCallBacks.find(label);
    return it != p.dicShoutOutBoxCallBacks.end() && it->second ? &it->second : nullptr;
}

// The reply handler of one challenge or tutorial label: a script error reaches the
// label's caller as "StackError", anything else the common handling.
PlayerData::ReplyCallback LabelHandler(PlayerData& p, std::string label) {
    Engine::Ref<PlayerData> self(&p);
    return [self, label](const PlayerData::CloudResult& reply) {
        PlayerData* d = self.Get();
        if (!d) return;
        if (reply.error) {
            d->world().log.Error("OnComplete" + label + " : " + reply.error->stackTrace);
            if (auto* cb = CallbackOf(*d, label)) (*cb)("StackError", std::nullopt);
            return;
        }
        d->OnCompleteGetShotOutBox(reply);
    };
}

// The callback is stored before the request goes out, where the reply will look for it. There is
// one entry per label: a second claim for the same label replaces the first one's callback, while
// different labels do not disturb each other.
void ClaimLabel(PlayerData& p, const std::string& label, int count,
                PlayerData::ShotOutBoxCallback callback) {
    p.dicShoutOutBoxCallBacks[label] = std::move(callback);
    p.GetShotOutBox(label, count, LabelHandler(p, label));
}

// Guards the narrowing to int: "12" gives 12, while "3000000000", above the int maximum of
// 2147483647, gives the fallback, as does text that is no integer.
int IntegerOr(const std::string& text, int fallback) {
    auto v = ReplyReader::IntegerOf(text);
    if (!v || *v > INT32_MAX || *v < INT32_MIN) return fallback;
    return static_cast<int>(*v);
}

// Positive while the time lies ahead and negative once it has passed: a time one minute away gives
// 60000 ms. A key with no stored time gives minus one hour, so callers that test for a negative
// value treat it as already due.
std::chrono::milliseconds Until(const PlayerData& p, const char* key) {
    auto it = p.dicShotOutBoxUpdateTimes.find(key);
    if (it == p.dicShotOutBoxUpdateTimes.end()) return std::chrono::hours(-1);
    return std::chrono::duration_cast<std::chrono::milliseconds>(it->second - p.GetTimerSync());
}

}  // namespace

// ---- update times ----

void PlayerData::SetShotOutBoxUpdateTime(const std::string& key, const std::string& time) {
    // An unreadable time changes nothing: a stored time stays, and a key without one keeps
    // counting as never set.
    if (auto t = ServerTime::Parse(time))
        dicShotOutBoxUpdateTimes[key] = *t;
    else
        world().log.Warning("SetShotOutBoxUpdateTime " + key + " : unreadable time");
}

// A key without a stored time still yields a usable time point. At 13:00 on the 5th, the floor
// gives midnight of the 5th and the subtraction midnight of the 4th, which IsShotOutBox sees as
// past.
PlayerData::TimePoint PlayerData::GetShotOutBoxUpdateTime(const std::string& key) const {
    auto it = dicShotOutBoxUpdateTimes.find(key);
    if (it != dicShotOutBoxUpdateTimes.end()) return it->second;
    // Never set: free since yesterday's midnight.
    return std::chrono::floor<std::chrono::days>(GetDateTime()) - std::chrono::days(1);
}

// Open from the exact moment of the stored time on. The ad-movie checks differ at that moment,
// since they ask for a remaining time below zero.
bool PlayerData::IsShotOutBox(const std::string& key) const {
    return GetShotOutBoxUpdateTime(key) <= GetDateTime();
}

// The key is what TimeKey builds for the label "EasyWarmUp", so a reply whose action is that label
// updates the time read here. The three getters below follow the same rule with their box labels.
PlayerData::TimePoint PlayerData::GetEasyWarmUpUpdateTime() const {
    return GetShotOutBoxUpdateTime("EasyWarmUp-UpdateTime");
}

PlayerData::TimePoint PlayerData::GetMovingBalloonBoxUpdateTime() const {
    return GetShotOutBoxUpdateTime("MovingBalloonBox-UpdateTime");
}

PlayerData::TimePoint PlayerData::GetCrossingRiverBoxUpdateTime() const {
    return GetShotOutBoxUpdateTime("CrossingRiverBox-UpdateTime");
}

PlayerData::TimePoint PlayerData::GetDesertHighwayBoxUpdateTime() const {
    return GetShotOutBoxUpdateTime("DesertHighwayBox-UpdateTime");
}

// ---- label claims ----

void PlayerData::GetShotOutBox(const std::string& label, int iCount, ReplyCallback handler) {
    // These members hold only the latest claim, whatever its label; a new claim overwrites them.
    tempGetShotOutBoxLabel = label;
    tempGetShotOutBoxiCount = iCount;
    // Has to stay a copy, because the same handler is moved into the request below.
    tempGetShotOutBoxResultCallback = handler;
    auto r = RewardRequest("GetRewardBox", "GetRewardBox");
    r.arguments->Set("Box", label);
    r.arguments->Set("Count", iCount);
    r.arguments->Set("catalogversion", PlayfabCatalogVersion);
    r.onResult = std::move(handler);
    SendCloudFunction(std::move(r));
}

void PlayerData::GetMovingBalloonBox(int iCount, ShotOutBoxCallback callback) {
    ClaimLabel(*this, "MovingBalloonBox", iCount, std::move(callback));
}

void PlayerData::GetCrossingRiverBox(int iCount, ShotOutBoxCallback callback) {
    ClaimLabel(*this, "CrossingRiverBox", iCount, std::move(callback));
}

void PlayerData::GetDesertHighwayBox(int iCount, ShotOutBoxCallback callback) {
    ClaimLabel(*this, "DesertHighwayBox", iCount, std::move(callback));
}

// Claims with a fixed count of 1, so the caller only supplies the callback.
void PlayerData::GetTutorialBox(ShotOutBoxCallback callback) {
    ClaimLabel(*this, "TutorialBox", 1, std::move(callback));
}

// Does the same steps as ClaimLabel but with its own reply handler, because the daily count and
// the day time must be taken from the reply before the common handling runs.
void PlayerData::GetAdMovieBox(int iCommand, ShotOutBoxCallback callback) {
    world().log.Info("GetAdMovieBox " + std::to_string(adMovieBoxCount));
    dicShoutOutBoxCallBacks[kAdMovieBox] = std::move(callback);
    GetShotOutBox(kAdMovieBox, iCommand, Handle<CloudResult>(&PlayerData::OnCompleteAdMovieBox));
}

// The common end of a claim: it stores the next time, applies the rewards, tells the caller and
// refreshes the bag, in that order, so the callback already sees the new state. The label comes
// from the reply's "action", not from the request, and selects both the time key and the callback.
void PlayerData::OnCompleteGetShotOutBox(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("OnCompleteGetShotOutBox : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    const std::string result = reader.Text("result");
    const std::string action = reader.Text("action");
    // Stays without a value unless the result is ok, the count is at least 1 and the grant hands
    // back its ids, so a callback has to accept an empty optional even on success.
    std::optional<std::vector<std::string>> ids;
    if (result == ResultWords::Ok) {
        const int count = IntegerOr(reader.Text("count"), 0);
        if (auto echo = UserDataEcho::Read(reader.Root()["userData"]))
            if (auto t = echo->Value(TimeKey(action))) SetShotOutBoxUpdateTime(TimeKey(action), *t);
        // The lambda writes into a local by reference, so it has to run before
        // ApplyRewardGrantData returns; the callback below reads the ids right after.
        if (count >= 1)
            ApplyRewardGrantData(reader.Root()["rewardbox"],
                                 [&](const std::vector<std::string>& shown) { ids = shown; });
    }
    // Copied: the callback may claim again and replace its own entry.
    if (auto* cb = CallbackOf(*this, action)) {
        ShotOutBoxCallback callback = *cb;
        callback(result, ids);
    }
    // Reached for a refused claim as well, not only after a grant.
    RewardScreens::Of(world()).RefreshBag();
}

// Takes the ad-movie values first and then passes the same reply to OnCompleteGetShotOutBox, which
// stores the box's own time, applies the rewards and calls the caller back. That order lets the
// callback read the new adMovieBoxCount.
void PlayerData::OnCompleteAdMovieBox(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("OnCompleteAdMovieBox : " + reply.error->stackTrace);
        // An error does not reach the common handling, so the caller is told here, with the same
        // "StackError" word that LabelHandler uses. The copy keeps the function alive if the
        // callback claims again.
        if (auto* cb = CallbackOf(*this, kAdMovieBox)) {
            ShotOutBoxCallback callback = *cb;
            callback("StackError", std::nullopt);
        }
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    const std::string result = reader.Text("result");
    const std::string action = reader.Text("action");
    if (result == ResultWords::Ok) {
        if (auto echo = UserDataEcho::Read(reader.Root()["userData"])) {
            // With the action "AdMovieBox" the key is "AdMovieBox-Count". An unreadable count
            // becomes 1, while a missing one leaves the current count.
            if (auto count = echo->Value(action + "-Count")) adMovieBoxCount = IntegerOr(*count, 1);
            if (auto day = echo->Value(kAdMovieBoxDayTime))
                SetShotOutBoxUpdateTime(kAdMovieBoxDayTime, *day);
        }
    } else if (result == "errorcount") {
        // The count starts over at 1, which is below the limit of 4 in IsAdMovieBox.
        adMovieBoxCount = 1;
    }
    OnCompleteGetShotOutBox(reply);
    world().log.Info("GetAdMovieBox " + std::to_string(adMovieBoxCount));
}

// ---- warm-up coins and the unused time update ----

void PlayerData::GetSingleRewardCoin(const std::string& strLable, int count,
                                     std::function<void(const std::string&, int)> callback) {
    tempGetSingleRewardCoinstrLabel = strLable;
    tempGetSingleRewardCoincount = count;
    // One callback serves all labels here, so a later request replaces the one still waiting.
    onSingleRewardResult = std::move(callback);
    auto r = RewardRequest("GetSingleRewardCoin", "GetSingleRewardCoin");
    r.arguments->Set("Label", strLable);
    r.arguments->Set("Count", count);
    r.onResult = Handle<CloudResult>(&PlayerData::OnSingleRewardCoinComplete);
    SendCloudFunction(std::move(r));
}

void PlayerData::OnSingleRewardCoinComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("OnSingleRewardCoinComplete : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    const std::string result = reader.Text("result");
    // A missing or unreadable amount counts as 0. Only a positive amount touches the balance, and
    // the result word plays no part in that.
    const int coin = IntegerOr(reader.Text("coin"), 0);
    if (coin > 0) {
        // The reply carries the amount won, not the new balance.
        AddCoin(coin);
        world().log.Info("Balance Change Coin : " + std::to_string(coin));
    }
    const std::string action = reader.Text("action");
    if (auto echo = UserDataEcho::Read(reader.Root()["userData"]))
        if (auto t = echo->Value(TimeKey(action))) SetShotOutBoxUpdateTime(TimeKey(action), *t);
    // Called last, so the balance and the label's time are already updated when the caller reacts.
    if (onSingleRewardResult) onSingleRewardResult(result, coin);
}

void PlayerData::OnUpdateShotBoxTime(const std::string& label, int count,
                                     ShotOutBoxCallback callback) {
    dicShoutOutBoxCallBacks[label] = std::move(callback);
    OnUpdateShotOutBoxTime(label, count);
}

// Grants nothing: the reply only moves the stored time of the label named in its "action". A reply
// with an error leaves the times as they are.
void PlayerData::OnUpdateShotOutBoxTime(const std::string& label, int count) {
    tempOnUpdateShotOutBoxTimeStrLabel = label;
    tempOnUpdateShotOutBoxTimeCount = count;
    auto r = RewardRequest("UpdateShotOutTime", "UpdateShotOutTime");
    r.arguments->Set("Label", label);
    r.arguments->Set("Count", count);
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        PlayerData* p = self.Get();
        if (!p || reply.error) return;
        ReplyReader reader = ReplyReader::FromText(reply.functionResult);
        const std::string key = TimeKey(reader.Text("action"));
        if (auto echo = UserDataEcho::Read(reader.Root()["userData"]))
            if (auto t = echo->Value(key)) p->SetShotOutBoxUpdateTime(key, *t);
    };
    SendCloudFunction(std::move(r));
}

// ---- ad-movie box ----

std::chrono::milliseconds PlayerData::GetAdMovieBoxTime() const {
    return Until(*this, kAdMovieBoxTime);
}

std::chrono::milliseconds PlayerData::GetAdMovieBoxDayTime() const {
    return Until(*this, kAdMovieBoxDayTime);
}

// Needs the waiting time to be over and, in addition, either a count below 4 or a played game.
// With a count of 3 the box is open once its time has passed; with 4 it also needs
// isAdMovieBoxPlayGame, which OnCompleteAdRewardBox clears again.
bool PlayerData::IsAdMovieBox() const {
    return GetAdMovieBoxTime().count() < 0 && (adMovieBoxCount < 4 || isAdMovieBoxPlayGame);
}

// Resets the count whatever its value once the day time has passed, and also when no day time was
// ever stored, because Until then reports minus one hour.
void PlayerData::CheckAdMoiveBoxDay() {
    if (GetAdMovieBoxDayTime().count() < 0) adMovieBoxCount = 1;
}

// Not a plain query: a true answer uses itself up. With the day time past and a count of 8, the
// first call sets the count to 1 and returns true, and the next one returns false.
// CheckAdMoiveBoxDay resets the same count, so calling it first on a past day time makes this
// return false.
bool PlayerData::IsAdMovieBoxDay() {
    if (GetAdMovieBoxDayTime().count() >= 0 || adMovieBoxCount < kAdMovieBoxDayCount) return false;
    adMovieBoxCount = 1;
    return true;
}

// A negative index means the last entry, and an index past the end gives 0. In a list of three, -1
// and 2 both give the third entry and 3 gives 0; an empty list gives 0 for every index.
int PlayerData::GetAdMovieBoxCoolTime(int index) const {
    if (listAdMovieBoxCoolTime.empty()) return 0;
    if (index < 0) return listAdMovieBoxCoolTime.back();
    return static_cast<size_t>(index) < listAdMovieBoxCoolTime.size()
               ? listAdMovieBoxCoolTime[static_cast<size_t>(index)]
               : 0;
}

void PlayerData::AdRewardBox() {
    auto r = RewardRequest("AdRewardBox", "AdRewardBox_0522");
    r.arguments->Set("CatalogVersion", PlayfabCatalogVersion);
    r.onResult = Handle<CloudResult>(&PlayerData::OnCompleteAdRewardBox);
    SendCloudFunction(std::move(r));
}

void PlayerData::OnCompleteAdRewardBox(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("OnComplete : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    if (auto count = reader.Integer("adrewardcount")) {
        // Keeps the count below the day limit: 7 is stored as 7, while 8 or more starts over at 1.
        adMovieBoxCount = *count < kAdMovieBoxDayCount ? static_cast<int>(*count) : 1;
    } else {
        world().log.Warning("Not Read AdRewardCount");
        adMovieBoxCount = 1;
    }
    // Tested first so that a reply without the member keeps the stored time and logs no warning
    // about an unreadable one.
    if (reader.Has("adupdateTime"))
        SetShotOutBoxUpdateTime(kAdMovieBoxTime, reader.Text("adupdateTime"));
    if (reader.Has("adupdateDayTime"))
        SetShotOutBoxUpdateTime(kAdMovieBoxDayTime, reader.Text("adupdateDayTime"));
    // The grant is kept in adRewardData besides being applied, and both happen before the refresh
    // below, which can therefore rely on them.
    adRewardData = RewardGrantData::Read(reader.Root()["rewardbox"]);
    ApplyRewardGrantData(reader.Root()["rewardbox"], 1);
    isAdMovieBoxPlayGame = false;
    if (a) {
        // Taken out of the member before it runs, so it runs once and a new value set during the
        // call is not wiped afterwards.
        auto refresh = std::move(a);
        a = nullptr;
        refresh();
    }
}

// ---- movie share ----

bool PlayerData::IsActiveMovieShare() const {
    // The same table holds this switch beside the pages per language. Only the exact text "true"
    // turns it on; a missing entry means off.
    auto it = dicGameMovieShareURL.find("Active");
    return it != dicGameMovieShareURL.end() && it->second == "true";
}

void PlayerData::OnClickGameMovieShareURL() {
    // Looks for a page under the language's name, then under "All". With neither, nothing is
    // opened and no reward is requested.
    const std::string name = SystemLanguageName(LanguageManager::Instance()->Language());
    auto it = dicGameMovieShareURL.find(name);
    if (it == dicGameMovieShareURL.end()) it = dicGameMovieShareURL.find("All");
    if (it == dicGameMovieShareURL.end()) {
        world().log.Warning("OnClickGameMovieShareURL : no page for " + name);
        return;
    }
    const std::string url = it->second;
    Services::Device::Of(world()).OpenURL(url);
    auto r = RewardRequest("MovieShare", "MovieShare");
    r.arguments->Set("url", url);
    r.style = ErrorStyle::ReportOnly;
    r.onResult = Handle<CloudResult>(&PlayerData::OnCompleteGameMovieShareURL);
    SendCloudFunction(std::move(r));
    // Stays up until OnCompleteGameMovieShareURL hides it.
    AccountScreens::Of(world()).ShowWaitingPopup(true);
}

void PlayerData::OnCompleteGameMovieShareURL(const CloudResult& reply) {
    // Comes before the error check so that a failed reply takes the popup away too.
    AccountScreens::Of(world()).HideWaitingPopup(false);
    if (reply.error) {
        world().log.Error("OnCompleteGameMovieShareURL : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    // Both stay 0 when the result is not ok or the reply names no amounts, and the screen is still
    // updated with them.
    int jewels = 0, coins = 0;
    if (reader.Text("result") == ResultWords::Ok) {
        if (auto echo = UserDataEcho::Read(reader.Root()["userData"]))
            if (auto t = echo->Value(kMovieShareTime)) SetShotOutBoxUpdateTime(kMovieShareTime, *t);
        if (auto added = reader.Record("addUserVirtualCurrency")) {
            ReplyReader share(*added);
            // These two amounts are only passed on to the screen. The balances change through the
            // two currency records below, and a record that cannot be read is handed on as null.
            jewels = IntegerOr(share.Text("addJewelry"), 0);
            coins = IntegerOr(share.Text("addCoin"), 0);
            for (const char* member :
                 {"AddJewelryUserVirtualCurrency", "AddCoinUserVirtualCurrency"}) {
                auto change = CurrencyChangeResult::Read(share.Root()[member]);
                UpdateModifyUserVirtualCurrencyResult(change ? &*change : nullptr);
            }
        }
    }
    RewardScreens::Of(world()).UpdateMovieShare(jewels, coins);
}
