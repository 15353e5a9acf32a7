/*
 * Checks whether the balance covers the current stake for another game, and redeems coupon codes
 * through the back-end. UseCoupon reports a code, an item id and a mail id to one callback; -1
 * stands for a missing back-end, an error or a reply without a code.
 */
#include <memory>

#include "engine/scene/World.h"
#include "game/account/PlayerData.h"
#include "game/core/GameSetting.h"

bool PlayerData::IsRematch() const {
    Vantor::GameSetting* settings = Vantor::GameSetting::InstanceOrNull();
    // The settings' fee goes first, and CurrentEntryFee stands in when there are no settings. A
    // balance equal to the fee is enough.
    return Coin >= (settings ? settings->EntryFee() : CurrentEntryFee);
}

void PlayerData::UseCoupon(const std::string& code,
                           std::function<void(int, std::string, std::string)> resultCallback) {
    if (!backend) {
        if (resultCallback) resultCallback(-1, {}, {});
        return;
    }
    // Both lambdas below need the callback, and it can be moved just once, so they share one copy.
    auto done = std::make_shared<std::function<void(int, std::string, std::string)>>(
        std::move(resultCallback));
    CloudRequest r;
    r.kind = "UseCoupon";
    r.functionName = "UseCoupon";
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("Code", code);
    r.arguments = std::move(args);
    r.style = ErrorStyle::LogAndHide;
    r.hideIndicator = [done] {
        if (*done) (*done)(-1, {}, {});
    };
    r.onResult = [done](const CloudResult& reply) {
        ReplyReader reader = ReplyReader::FromText(reply.functionResult);
        const int detaile = static_cast<int>(reader.Integer("detaile").value_or(-1));
        if (*done) (*done)(reply.error ? -1 : detaile, reader.Text("itemId"), reader.Text("mailId"));
    };
    SendCloudFunction(std::move(r));
}
