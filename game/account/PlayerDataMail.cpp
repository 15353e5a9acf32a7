// PlayerData: the mailbox's requests, and the review and mail-count records.
#include <algorithm>
#include <limits>

#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/AccountShop.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/account/SocialScreens.h"

namespace {

MailInfo ReadMail(const Engine::JsonValue& record) {
    MailInfo mail;
    mail.mailId = ReplyReader::TextOf(record["mailId"]);
    mail.message = ReplyReader::TextOf(record["message"]);
    mail.sender = ReplyReader::TextOf(record["sender"]);
    const Engine::JsonValue& confirmed = record["confirmation"];
    // The flag may come as a real boolean or as text. Only "True" and "true" count as set; any
    // other text, such as "TRUE" or "1", reads as false.
    mail.confirmation = confirmed.IsBool() ? confirmed.AsBool(false)
                                           : ReplyReader::TextOf(confirmed) == "True" ||
                                                 ReplyReader::TextOf(confirmed) == "true";
    mail.item = ReplyReader::TextOf(record["item"]);
    return mail;
}

// A gift claim that granted nothing: the busy popup goes and the error popup says so.
void TellClaimFailed(Engine::World& world, const char* message) {
    AccountScreens& screens = AccountScreens::Of(world);
    screens.HideWaitingPopup(false);
    AccountScreens::ErrorPopup popup;
    popup.message = message;
    screens.ShowErrorPopup(popup);
}

// A gift claim of the mailbox. Its reply forgets the claim's kept arguments; a claim that
// granted nothing (a script error, or a reply without `needed`) is logged and told to the
// player under `failure` instead of leaving the busy popup up; otherwise `granted` reads it.
void SendGiftClaim(PlayerData& player, const char* function, Engine::JsonValue args,
                   const char* failure, const char* needed, void (*forget)(PlayerData&),
                   std::function<void(PlayerData&, const ReplyReader&)> granted) {
    // `forget` is a plain function pointer, so it cannot capture and gets the player as its
    // argument. `granted` is moved into the reply handler, because it has to outlive this call.
    player.SendRewardFunction(
        function, std::move(args), PlayerData::ErrorStyle::ReportAndRetry,
        [failure, needed, forget, granted = std::move(granted)](
            PlayerData& p, const PlayerData::CloudResult& reply) {
            // Runs before the reply is judged, so the kept arguments are cleared on failure as
            // well as on success.
            forget(p);
            ReplyReader reader = ReplyReader::FromText(reply.functionResult);
            // A null `needed` turns the member check off, and then only a script error counts as a
            // failed claim.
            if (reply.error || (needed && !reader.Has(needed))) {
                // Only a script error brings a message to log; a reply that lacks `needed` goes
                // straight to the popup.
                if (reply.error)
                    p.world().log.Error(std::string(failure) + " : " + reply.error->message);
                TellClaimFailed(p.world(), failure);
                return;
            }
            granted(p, reader);
        });
}

}  // namespace

// Gives nullopt when the member holds no object, which lets the caller leave the current inventory
// alone. An object without items still gives a result, with an empty list.
std::optional<Services::InventoryResult> PlayerData::ReadInventoryResult(
    const Engine::JsonValue& member) {
    auto record = ReplyReader::RecordOf(member);
    if (!record || !record->IsObject()) return std::nullopt;
    Services::InventoryResult result;
    for (const auto& item : (*record)["Inventory"])
        if (item.IsObject()) result.inventory.push_back(RewardGrantData::ReadInstance(item));
    for (const auto& [code, v] : (*record)["VirtualCurrency"].Members()) {
        // A balance may be a number or text: "250" reads as 250, and text that is no number reads
        // as 0. The clamp keeps the cast to int in range, so 3000000000 becomes 2147483647.
        const int64_t n =
            v.TryInt64().value_or(ReplyReader::IntegerOf(ReplyReader::TextOf(v)).value_or(0));
        result.virtualCurrency[code] = static_cast<int>(std::clamp<int64_t>(
            n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return result;
}

void PlayerData::ApplyInventoryReply(const Services::InventoryResult& inventory) {
    // The inventory mirror and both balances are rebuilt, and what is new gets its badge.
    InventoryArchive* archive = InventoryArchive::Instance();
    // The old items are copied before ClearAll empties the archive; taken afterwards, the list
    // would be empty and each item would look new.
    std::vector<Services::ItemInstance> before;
    for (const auto* list : {&archive->listAvatars, &archive->listBalls, &archive->listDrivers,
                             &archive->listGolfTees})
        before.insert(before.end(), list->begin(), list->end());
    archive->ClearAll();
    bool badge = false;
    for (const auto& item : inventory.inventory) {
        // An item the archive does not take gets no badge.
        if (!archive->AddItem(item)) continue;
        // Compared by instance id, so a second copy of an item the player already owns still
        // counts as new.
        const bool known = std::any_of(before.begin(), before.end(), [&](const auto& old) {
            return old.itemInstanceId == item.itemInstanceId;
        });
        if (!known) {
            archive->AddBadge(item);
            badge = true;
        }
    }
    // Called once after the loop, however many items are new.
    if (badge) UpdateBadge();
    // A currency missing from the reply leaves its balance as it was, rather than setting it to
    // zero.
    if (auto gj = inventory.virtualCurrency.find("GJ"); gj != inventory.virtualCurrency.end())
        SetJewelry(gj->second);
    if (auto gc = inventory.virtualCurrency.find("GC"); gc != inventory.virtualCurrency.end())
        SetCoin(gc->second);
}

// The callback is stored and called when the reply comes. After a script error it is not called,
// so the caller hears nothing of that request.
void PlayerData::GetMail(
    std::function<void(std::optional<std::vector<MailInfoGroup>>)> resultCallback) {
    onGetMailResult = std::move(resultCallback);
    SendRewardFunction(
        "GetMail", std::nullopt, ErrorStyle::ReportAndRetry,
        [](PlayerData& player, const CloudResult& reply) {
            PlayerData* p = &player;
            if (reply.error) {
                p->world().log.Error("Get mail error : " + reply.error->stackTrace);
                return;
            }
            ReplyReader reader = ReplyReader::FromText(reply.functionResult);
            // Two kinds of nothing reach the callback: nullopt when the reply has no "mail"
            // member, and an empty list when it has one without records.
            std::optional<std::vector<MailInfoGroup>> list;
            if (reader.Has("mail")) {
                list.emplace();
                if (auto mails = reader.Record("mail"))
                    for (const auto& [key, record] : mails->Members())
                        if (record.IsObject())
                            list->push_back(MailInfoGroup{EMailType::PlayFab, ReadMail(record)});
            }
            // The callback stays: the mailbox asks again with the same one.
            if (p->onGetMailResult) p->onGetMailResult(std::move(list));
        });
}

void PlayerData::DeleteMail(const std::string& mailId) {
    // The id is kept only while the request is out; the reply clears it whether or not the
    // deletion succeeded.
    deleteMail_mailId = mailId;
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("MailId", mailId);
    // The service's default generate-event flag.
    SendRewardFunction(
        "DeleteMail", args, ErrorStyle::ReportAndRetry,
        [](PlayerData& p, const CloudResult& reply) {
            p.deleteMail_mailId.clear();
            if (reply.error) p.world().log.Error("Delete Mail Failed : " + reply.error->message);
        },
        std::nullopt);
}

// The balance changes only when the reply confirms the claim, and by the type and amount of the
// reply, not by those passed in here.
void PlayerData::ReciveCurrency(const std::string& type, const std::string& amount,
                                std::function<void(std::string, std::string)> resultCallback) {
    tempReciveType = type;
    tempAmount = amount;
    onAddCurrencyResult = std::move(resultCallback);
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("Type", type);
    args.Set("Amount", amount);
    auto forget = [](PlayerData& p) {
        p.tempReciveType.clear();
        p.tempAmount.clear();
    };
    SendGiftClaim(*this, "ReciveCurrency", std::move(args), "Receive Currency Failed", "type",
                  forget, [](PlayerData& p, const ReplyReader& reader) {
                      const std::string type = reader.Text("type");
                      // A missing or negative amount becomes 0, so a claim can never lower a
                      // balance: "-5" adds 0, and a value above the int range adds 2147483647.
                      const int64_t n = reader.Integer("amount").value_or(0);
                      const int amount = static_cast<int>(
                          std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max()));
                      p.world().log.Info("Add Virtaul Currency : " + type + " : " +
                                         std::to_string(amount));
                      // Another type changes neither balance, but the callback still gets it.
                      if (type == "GC") p.AddCoin(amount);
                      if (type == "GJ") p.AddJewelry(amount);
                      // The member is emptied before the call, so the callback runs once and may
                      // start another claim without its new callback being wiped afterwards.
                      if (auto cb = std::exchange(p.onAddCurrencyResult, nullptr))
                          cb(type, std::to_string(amount));
                  });
}

void PlayerData::ReciveItem(
    const std::string& itemId, const std::string& amount,
    std::function<void(std::vector<Services::ItemInstance>, std::string)> resultCallback) {
    tempReciveItemItemId = itemId;
    tempReciveItemAmount = amount;
    onGrantItemResult = std::move(resultCallback);
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("ItemId", itemId);
    args.Set("Amount", amount);
    args.Set("CatalogVersion", PlayfabCatalogVersion);
    auto forget = [](PlayerData& p) {
        p.tempReciveItemItemId.clear();
        p.tempReciveItemAmount.clear();
    };
    // No member is required here, so each reply without a script error is taken as granted, and
    // the handler tests for the parts it wants.
    SendGiftClaim(
        *this, "ReciveItem", std::move(args), "Grant Item Failed", nullptr, forget,
        [](PlayerData& p, const ReplyReader& reader) {
            // SendGiftClaim hides the busy popup only on failure, so the granted path has to do it
            // here.
            AccountScreens::Of(p.world()).HideWaitingPopup(false);
            // The inventory is applied before the callback below, so the callback already finds
            // the new items in the archive.
            if (auto inventory = reader.Record("getInventory"))
                if (auto read = ReadInventoryResult(*inventory)) p.ApplyInventoryReply(*read);
            // A reply that names no amount counts as one item.
            const std::string received =
                reader.Has("ReciveAmount") ? reader.Text("ReciveAmount") : "1";
            if (auto granted = reader.Record("ItemGrantResults")) {
                std::vector<Services::ItemInstance> items;
                for (const auto& record : granted->Elements())
                    if (record.IsObject()) items.push_back(RewardGrantData::ReadInstance(record));
                // Called only when the reply lists the grants. Unlike in ReciveCurrency, the
                // callback stays stored afterwards.
                if (p.onGrantItemResult) p.onGrantItemResult(std::move(items), received);
            }
            // Comes last, so the bag is refreshed from the rebuilt archive, and it runs even when
            // no grants were listed.
            AccountShop::Of(p.world()).UpdateBag();
        });
}

// The local flag is set only once the back-end has stored the record, so after a failed save
// isReviewConfirm keeps its old value.
void PlayerData::UpdateReviewConfirm() {
    if (!backend) return;
    Engine::Ref<PlayerData> self(this);
    backend->UpdateUserData(
        {{"Reviewconfirm", "True"}}, Services::DataPermission::Private,
        [self](int64_t) {
            PlayerData* p = self.Get();
            if (!p) return;
            p->isReviewConfirm = true;
            p->world().log.Info("Update Reivew Confirm Success");
        },
        [self](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->OnPlayFabError(e);
        });
}

// The count is stored as text. Nothing local depends on the save, so the success callback is empty
// and only an error needs the player.
void PlayerData::UpdateMailCount(int count) {
    if (!backend) return;
    Engine::Ref<PlayerData> self(this);
    backend->UpdateUserData(
        {{"MailCount", std::to_string(count)}}, Services::DataPermission::Private, [](int64_t) {},
        [self](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->OnPlayFabError(e);
        });
}
