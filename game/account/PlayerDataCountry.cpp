// The country step that ends the start-up load, and the player's own flag.
#include "game/account/AccountScreens.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"

void PlayerData::GetUserInfo() {
    const LoginManager* login = LoginManager::InstanceOrNull();
    CloudRequest r =
        Request("GetUserDataInfo", "GetUserDataInfo_0617", true, &PlayerData::CompleteGetUserInfo);
    r.arguments->Set("countryName", login ? login->GetRegionCode() : std::string("US"));
    SendCloudFunction(std::move(r));
}

void PlayerData::CompleteGetUserInfo(const CloudResult& reply) {
    // Without a function result there is nothing to apply and no next step.
    if (reply.error || reply.functionResult.empty()) return;
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    if (reader.Has("country")) {
        const std::string code = reader.Text("country");
        if (!code.empty()) SetPlayerCountry(code);
        world().log.Info("Set CountryCode  : " + code);
    }
    ShopVideoReward();
}

void PlayerData::SetPlayerCountry(const std::string& code) {
    playerInfoData.countryCode = code;
    AccountScreens::Of(world()).SetUserFlag(
        static_cast<int>(GetPlayerCountry(playerInfoData.countryCode)));
    playerCountry = PlayerCountryOfName(code);
}
