/*
 * Copies the account's values from the PlayerData singleton into the top bar's labels and images,
 * and forwards its buttons to the popups and the bottom bar. Nothing in this code polls: a balance
 * or score that changes later shows once the matching update method, or Refresh, runs again. The
 * widgets are optional references, each tested before use, so a bar may leave some of them unset.
 */
#include "game/shop/UISideMenuTop.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/shop/ProfileLook.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/ui/UIPopup.h"

namespace Vantor::UI {

void UISideMenuTop::Initialize() {
    UIBase::Initialize();
    Refresh();
}

void UISideMenuTop::Refresh() {
    UpdateJewelry();
    UpdateCoin();
    UpdateScore();
    SetUserFlag();
    PlayerData* player = PlayerData::Instance();
    if (imagePlayerProfile)
        imagePlayerProfile->sprite = ProfileLook::Picture(player->playerInfoData.picture);
    UpdatePictureFrame();
}

void UISideMenuTop::UpdatePictureFrame() {
    if (!imagePictureFrame) return;
    const std::string frame = PlayerData::Instance()->GetMyPictureFrame();
    // A player without a frame of their own gets the plain "frame_picture" sprite, so the image is
    // not left with an empty name.
    imagePictureFrame->sprite = frame.empty() ? std::string("frame_picture") : frame;
}

void UISideMenuTop::UpdateJewelry() {
    if (JewelryText) JewelryText->text = std::to_string(PlayerData::Instance()->Jewelry);
}

void UISideMenuTop::UpdateCoin() {
    if (CoinText) CoinText->text = std::to_string(PlayerData::Instance()->Coin);
}

void UISideMenuTop::UpdateScore() {
    int score = PlayerData::Instance()->playerInfoData.score;
    if (imageRank) imageRank->sprite = ProfileLook::RankSprite(score);
    if (scoreText) scoreText->text = std::to_string(score);
    // Raised last, after the badge and the label are written, and on every call, even when the
    // score has not changed.
    onScoreChanged.Invoke();
}

void UISideMenuTop::SetUserFlag() {
    if (userFlag)
        userFlag->sprite =
            ProfileLook::FlagSprite(PlayerData::Instance()->playerInfoData.countryCode);
}

void UISideMenuTop::OnSettingButtonClick() {
    if (settingPopup) settingPopup->Show(true);
}

void UISideMenuTop::OnProfileClick() {
    if (!profilePopup) return;
    PlayerData* player = PlayerData::Instance();
    profilePopup->OnDraw(player->playerInfoData,
                         player->GetSelectItemId(ItemDefine::ECategory::driver));
}

void UISideMenuTop::OnJewelryButtonClick() {
    if (uISideMenuBottom) uISideMenuBottom->OnShopButtonClick();
}

void UISideMenuTop::OnCoingButtonClick() {
    if (uISideMenuBottom) uISideMenuBottom->OnShopButtonClick();
}

}  // namespace Vantor::UI
