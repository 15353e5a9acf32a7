/*
 * Builds the shop tab as one tall scrolling page and later redraws parts of it on request. Build
 * places the rows from top to bottom with a shared row counter, wires the cards to the popups they
 * open, keeps them in the screen's lists and registers the screen, which Find then looks up by id.
 * The OnUpdate methods redraw the card lists, while UpdateScreen redraws the store packs when the
 * tab is shown.
 */
#include "game/shop/UIShop.h"

#include <string>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/shop/BallCard.h"
#include "game/shop/BallPopup.h"
#include "game/shop/ChestCard.h"
#include "game/shop/ChestPopup.h"
#include "game/shop/CoinCard.h"
#include "game/shop/CoinPopup.h"
#include "game/shop/CommonCard.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/GolfTeePopup.h"
#include "game/shop/JewelCard.h"
#include "game/shop/MegaDealCard.h"
#include "game/shop/MegaDealPopup.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopMessageBox.h"
#include "game/shop/VideoBallCard.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"

namespace Vantor::UI {

namespace {

// Empty references are skipped, so a list may have gaps.
void Refresh(const std::vector<Engine::Ref<CommonCard>>& cards) {
    for (const auto& card : cards)
        if (card) card->OnUpdate(false);
}

}  // namespace

UIShop* UIShop::Build(Engine::World& world, Engine::GameObject* parent) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Fill(world, "Shop", parent);
    auto* shop = root->AddComponent<UIShop>();
    // Find looks the screen up by this same text, so the two must stay equal.
    shop->id = "shop";
    // The page scrolls under the screen: it catches the drags between the cards.
    root->AddComponent<Engine::Image>()->color = {1, 1, 1, 0};
    constexpr float RowHeight = 365;
    constexpr int Rows = 8;  // the card rows and the chest row
    constexpr float PackHeight = 800;  // the mega deal above the rows
    constexpr int JewelRows = 2;
    // The settings button hangs below the top bar's right end: the first card starts under it.
    constexpr float TopRoom = 160;
    // 160 + 800 + 365 * 10 + 60 = 4670: ten rows under the mega deal, with 60 left free at the
    // bottom. Another row of cards needs Rows raised too, or it runs past the end of the page.
    const float height = TopRoom + PackHeight + RowHeight * (Rows + JewelRows) + 60;
    // Pinned to the top of the tab, whatever its height, so the list opens at its first card.
    Engine::GameObject* page = L::Object(world, "Cards", root, {0, 0}, {1080, height});
    if (auto* rt = page->GetComponent<Engine::RectTransform>()) {
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, 0});
    }
    auto* scroll = root->AddComponent<Engine::ScrollRect>();
    scroll->content = page->GetComponent<Engine::RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;

    // The popups hang under `parent` beside the page, not in it, so they do not scroll with the
    // cards.
    auto* popup = CommonPopup::Build<CommonPopup>(world, parent, "ShopItemPopup");
    auto* coins = CommonPopup::Build<CoinPopup>(world, parent, "CoinPopup");
    auto* balls = CommonPopup::Build<BallPopup>(world, parent, "BallPopup");
    auto* tees = CommonPopup::Build<GolfTeePopup>(world, parent, "GolfTeePopup");
    shop->commonPopup = popup;
    shop->coinPopup = coins;
    shop->ballPopup = balls;
    shop->golfTeePopup = tees;
    const float xs[] = {-340, 0, 340};
    int row = 0;
    // Centre of the current row, measured from the middle of the page. It reads `row` when called,
    // so a row's cards must be placed before the counter moves. Row 0 gives 2335 - 160 - 800 -
    // 182.5 = 1192.5 and row 9 gives -2092.5.
    auto y = [&] {
        return height / 2 - TopRoom - PackHeight - RowHeight * (static_cast<float>(row) + 0.5f);
    };

    // The store packs: the mega deal's four slots, then the six jewel packs.
    auto* purchased =
        ShopMessageBox::Build(world, parent, "PackPurchased", "SHOP_PURCHASED_POPUP_DESC");
    // The size of this list also sets the slot count of the popup and of the card, so the three
    // agree.
    const std::vector<std::string> dealSlots = {"MEGADEAL-1", "MEGADEAL-2", "MEGADEAL-3",
                                                "MEGADEAL-4"};
    auto* dealPopup = MegaDealPopup::Build(world, parent, dealSlots.size());
    auto* deal = MegaDealCard::Build(world, page, UIPopup::UIText("SHOP_MEGADEAL_TITLE"),
                                     dealSlots.size());
    deal->gameObject().GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
        {0, height / 2 - TopRoom - PackHeight / 2});
    deal->buyKeyGoogle = "MEGADEAL-g";
    deal->listKeys = dealSlots;
    deal->megaDealPopup = dealPopup;
    deal->uIPurchasedPopup = purchased;
    shop->megaDealCard = deal;
    // i % 3 picks the column, and the counter moves after each third card: packs 1 to 3 land in
    // row 0 and packs 4 to 6 in row 1.
    for (int i = 0; i < 6; ++i) {
        auto* jewels = JewelCard::Build(world, page, {xs[i % 3], y()},
                                        "JEWELRYCARD-" + std::to_string(i + 1) + "_g");
        jewels->uIPurchasedPopup = purchased;
        shop->listJewelCard.emplace_back(jewels);
        if (i % 3 == 2) ++row;
    }
    // A row of three cards of one kind on the keys "{prefix}{n}{suffix}".
    auto cards = [&](auto kind, const std::string& prefix, int first, const char* suffix,
                     const char* buySuffix, CommonPopup* opens,
                     std::vector<Engine::Ref<CommonCard>>& list) {
        using Card = typename decltype(kind)::type;
        // For the prefix "Driver-" and first = 1, the first card is named Driver-1 and gets the
        // keys Driver-1-Slot-Result and Driver-1-Slot-Buy. A null buySuffix gives an empty buy
        // key.
        for (int i = 0; i < 3; ++i) {
            const std::string name = prefix + std::to_string(first + i);
            list.emplace_back(CommonCard::Build<Card>(world, page, name.c_str(), xs[i], y(),
                                                      name + suffix,
                                                      buySuffix ? name + buySuffix : "", opens));
        }
        ++row;
    };
    using Common = std::type_identity<CommonCard>;
    cards(Common{}, "Driver-", 1, "-Slot-Result", "-Slot-Buy", popup, shop->listDriverCard);
    cards(Common{}, "Avatar-", 1, "-Slot-Result", "-Slot-Buy", popup, shop->listAvatarCard);
    // This call makes balls 1 to 3 and the next one balls 4 to 6. Both fill listBallCard, so
    // OnUpdateBallCard redraws all six.
    cards(std::type_identity<BallCard>{}, "BALLCARD-", 1, "", nullptr, balls, shop->listBallCard);
    cards(Common{}, "Ball-", 4, "-Slot-Result", "-Slot-Buy", popup, shop->listBallCard);
    cards(Common{}, "GolfTee-", 1, "-Slot-Result", "-Slot-Buy", popup, shop->listOtherCard);
    cards(Common{}, "GOLFTEECARD-", 1, "", nullptr, tees, shop->listOtherCard);
    cards(std::type_identity<CoinCard>{}, "COINCARD-", 1, "", nullptr, coins, shop->listOtherCard);
    // Two chests for jewels at the back-end's chest prices, and the day's free video ball.
    auto* chestPopup = ChestPopup::Build(world, parent);
    const int chestPrices[] = {80, 150};
    // The chests take the left and middle columns, number 1 at 80 and number 2 at 150. The video
    // card fills the right column, so the counter moves after it.
    for (int i = 0; i < 2; ++i)
        shop->listChestCard.emplace_back(
            ChestCard::Build(world, page, xs[i], y(), i + 1, chestPrices[i], chestPopup));
    shop->videoBallCard = VideoBallCard::Build(world, page, xs[2], y(), shop);
    ++row;
    // Without an interface manager the screen is still built and returned, but Find gives null.
    if (auto* im = InterfaceManager::InstanceOrNull()) {
        im->RegisterUI(shop);
        im->RegisterPopup(dealPopup);
        im->RegisterPopup(purchased);
    }
    // Wired: the packs show (and refresh) from now on.
    deal->gameObject().SetActive(true);
    for (auto& jewels : shop->listJewelCard) jewels->gameObject().SetActive(true);
    return shop;
}

// Hiding the tab does nothing, and packs inactive in the hierarchy are skipped. The bottom bar
// passes true to the displayed tab once its slide time is over.
void UIShop::UpdateScreen(bool value) {
    if (!value) return;
    if (megaDealCard && megaDealCard->gameObject().activeInHierarchy()) megaDealCard->Show();
    for (auto& jewels : listJewelCard)
        if (jewels && jewels->gameObject().activeInHierarchy()) jewels->Show();
}

UIShop* UIShop::Find() {
    auto* im = InterfaceManager::InstanceOrNull();
    return im ? im->GetUIComponent<UIShop>("shop") : nullptr;
}

void UIShop::OnUpdateDriverCard() {
    Refresh(listDriverCard);
}
void UIShop::OnUpdateAvatarCard() {
    Refresh(listAvatarCard);
}
void UIShop::OnUpdateBallCard() {
    Refresh(listBallCard);
}

void UIShop::ActiveVideoButton(bool available) {
    if (videoBallCard) videoBallCard->ActiveVideoButton(available);
}

// Covers the four card lists; the store packs, the chests and the video card are not in them and
// stay as they are.
void UIShop::OnUpdateCards() {
    OnUpdateDriverCard();
    OnUpdateAvatarCard();
    OnUpdateBallCard();
    Refresh(listOtherCard);
}

}  // namespace Vantor::UI
