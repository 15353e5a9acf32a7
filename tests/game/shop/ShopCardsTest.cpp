// The shop tab against the back-end stand-in: each card on its shop key, the item popup's
// purchases, refusals and driver upgrades with the balances and copies the server decides.
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/shop/BallCard.h"
#include "game/shop/BallPopup.h"
#include "game/shop/ChestCard.h"
#include "game/shop/ChestPopup.h"
#include "game/shop/CoinPopup.h"
#include "game/shop/CommonCard.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/DriverLevelUp.h"
#include "game/shop/GolfTeePopup.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/UIShop.h"
#include "game/shop/VideoBallCard.h"
#include "services/backend/BackendStore.h"
#include "services/backend/TitleContent.h"
#include "tests/game/shop/ShopFixture.h"

namespace ShopTest {
namespace {

using Vantor::UI::UIShop;

// Each test taps cards and popups as a player would, then compares the back end's store (read
// through Call), the player's own mirror of it and the texts on screen. StartShop must run first
// in every test: until then shop is null and the TestGrant and TestHeld functions that the helpers
// call are not registered.
class ShopCardsTest : public ShopFixture {
protected:
    void StartShop() {
        Start();
        // Grants count copies of one id in a single GrantItems call by repeating the id in the
        // list. The count becomes the vector's size, so it must be zero or more; callers that top
        // up to a total pass the total minus what is held.
        service->Functions().Register("TestGrant", [](Services::CloudContext& ctx, const json& a) {
            std::vector<std::string> ids(a.at("count").get<int>(), a.at("id").get<std::string>());
            ctx.GrantItems(ids, ctx.Content().DefaultCatalogVersion());
            return json{{"result", "ok"}};
        });
        // A missing item answers -1 uses, while a held one without a use count answers 0, so
        // callers that do arithmetic clamp with max(0, ...). The level "ul" is a string and reads
        // "1" until something has written it to the instance's custom data.
        service->Functions().Register("TestHeld", [](Services::CloudContext& ctx, const json& a) {
            auto held =
                ctx.Store().FindInstanceOfItem(ctx.PlayerId(), a.at("id").get<std::string>());
            return json{{"uses", held ? held->remainingUses.value_or(0) : -1},
                        {"ul", held && held->customData.count("ul") ? held->customData.at("ul")
                                                                    : std::string("1")}};
        });
        shop = UIShop::Build(*world, canvas);
        shop->gameObject().SetActive(true);
        world->Step(1.f / 60.f);
    }
    // Reads the balance by giving 0 of the currency, since the reply carries the balance after the
    // change.
    int ServerBalance(const char* code) {
        return Call("TestGive", {{"code", code}, {"amount", 0}})["balance"].get<int>();
    }
    // Sets the server's balance and the mirror's to `amount`.
    void SetBalance(const char* code, int amount) {
        // TestGive takes a difference and not a target: with 50 on the server and 7 wanted, it is
        // sent -43. The mirror is then set from the balance in the reply, so both sides start
        // equal. Any code other than "GC" is written to the jewels.
        const int now = ServerBalance(code);
        const int balance = Call("TestGive", {{"code", code}, {"amount", amount - now}})["balance"];
        if (std::string(code) == "GC")
            player->SetCoin(balance);
        else
            player->SetJewelry(balance);
    }
    // TestGrant changes only the server, so the inventory is read again and handed to the player;
    // without that the popups would still count the old copies. The error callback does nothing,
    // so a failed read leaves the flag false and shows up as the failed wait.
    void Grant(const std::string& id, int count) {
        Call("TestGrant", {{"id", id}, {"count", count}});
        bool read = false;
        player->backend->GetUserInventory(
            [&](const Services::InventoryResult& r) {
                // The same handler is called by hand here because this request is made by the test
                // itself.
                player->OnCompleteGetUserInventory(r);
                read = true;
            },
            [](const Services::BackendError&) {});
        ASSERT_TRUE(Step([&] { return read; }));
    }
    // Looks through the driver, avatar, ball and other lists and returns the first card with that
    // shop key, or null. Chest cards and the video ball card are in none of these lists; tests
    // reach them through their own members of shop.
    CommonCard* Card(const std::string& key) {
        for (auto* list : {&shop->listDriverCard, &shop->listAvatarCard, &shop->listBallCard,
                           &shop->listOtherCard})
            for (auto& c : *list)
                if (c && c->key_Result == key) return c.Get();
        return nullptr;
    }
    // A null reference counts as hidden, so EXPECT_FALSE(Shown(...)) also passes when the object
    // was never built.
    static bool Shown(const Engine::Ref<Engine::GameObject>& g) { return g && g->activeSelf(); }
    // Confirms the purchase and waits for the reply.
    void Buy(Vantor::UI::CommonPopup& popup) {
        // The first tap only opens the yes/no popup, and the purchase goes on from OnClickYes. The
        // yes/no popup opens even when the mirror holds too little, so refusals can be driven
        // through here too. A failed ASSERT leaves only this helper, and the calling test carries
        // on.
        popup.OnClickBuy();
        ASSERT_TRUE(popup.uIBuyPopup->IsDisplayed());
        popup.uIBuyPopup->OnClickYes();
        WaitReply();
    }
    UIShop* shop = nullptr;
};

TEST_P(ShopCardsTest, EverySlotCardShowsTodaysOfferWithItsPrice) {
    StartShop();
    // One slot of each kind of item, with differing slot numbers, stands for the rest.
    for (const char* slot : {"Driver-1", "Avatar-2", "Ball-5", "GolfTee-3"}) {
        SCOPED_TRACE(slot);
        CommonCard* card = Card(std::string(slot) + "-Slot-Result");
        ASSERT_NE(card, nullptr);
        ASSERT_FALSE(card->value_Result.empty());
        ASSERT_TRUE(card->bundledItem && card->catalogItem);
        EXPECT_EQ(card->value_Result, player->GetShopData(card->key_Result));
        EXPECT_TRUE(Shown(card->content));
        // The count is the number of entries in the bundle, where each copy is an entry of its
        // own: three entries read "x3".
        EXPECT_EQ(card->textSellCount->text,
                  "x" + std::to_string(card->bundledItem->bundle->bundledItems.size()));
        // Jewels win when both are set; one price group is shown.
        EXPECT_NE(Shown(card->gameObjectCoin), Shown(card->gameObjectJewelry));
        EXPECT_FALSE(card->imageItem->sprite.empty());
    }
}

// The cards are white: a name in the common grade's white is set in the dark text colour, the
// other grades keep theirs.
TEST_P(ShopCardsTest, EveryCardsNameReadsOnTheWhiteCard) {
    StartShop();
    int common = 0;
    for (auto* list :
         {&shop->listDriverCard, &shop->listAvatarCard, &shop->listBallCard, &shop->listOtherCard})
        for (auto& card : *list) {
            // Cards without an item, a title or visible content show no name to judge, and the
            // grade lookup below needs the item's id.
            if (!card || !card->catalogItem || !card->textTitle || !Shown(card->content)) continue;
            SCOPED_TRACE(card->textTitle->text);
            const Engine::Color grade =
                player->GetCatalogCustomDataGradeColor(card->catalogItem->itemId);
            if (grade == Engine::Color::white()) {
                ++common;
                EXPECT_EQ(card->textTitle->color, ShopLayout::TextDark);
            } else {
                EXPECT_EQ(card->textTitle->color, grade);
            }
        }
    // Which grades are on the shelves depends on the offer. Without this check the test would pass
    // even if no white name had been compared.
    EXPECT_GT(common, 0) << "no common item on the shelves: the case is not seen";
}

// The key is emptied in the player's data and the card is then refreshed by hand. The hidden card
// must also ignore a tap, because OnClickBuy can still be called on it.
TEST_P(ShopCardsTest, AnEmptyShopKeyHidesTheCard) {
    StartShop();
    CommonCard* card = Card("Driver-1-Slot-Result");
    player->AddShopData("Driver-1-Slot-Result", "");
    card->OnUpdate(false);
    EXPECT_FALSE(Shown(card->content));
    card->OnClickBuy();
    EXPECT_FALSE(shop->commonPopup->IsDisplayed());
}

TEST_P(ShopCardsTest, ASlotPurchaseIsGrantedAtTheServersPriceOnce) {
    StartShop();
    CommonCard* card = Card("Driver-2-Slot-Result");
    ASSERT_TRUE(card && card->bundledItem);
    // Picks the currency as the card does: jewels when the bundle has a jewel price, otherwise
    // coins. Both branches must give the same pair type for the conditional to compile, and at()
    // throws if the bundle has neither price.
    const auto [code, price] =
        card->bundledItem->virtualCurrencyPrices.count("GJ")
            ? std::pair{"GJ", card->bundledItem->virtualCurrencyPrices.at("GJ")}
            : std::pair{"GC", card->bundledItem->virtualCurrencyPrices.at("GC")};
    // The 7 on top makes the charge exact to check: for a price of 500 the balance is set to 507,
    // and only a single charge of 500 leaves 7.
    SetBalance(code, static_cast<int>(price) + 7);
    const std::string item = card->catalogItem->itemId;
    // This is -1 when the driver is not held yet, hence the max(before, 0) below. With -1 before
    // and 3 copies bought, 3 are expected.
    const int before = Call("TestHeld", {{"id", item}})["uses"];
    card->OnClickBuy();
    auto& popup = *shop->commonPopup;
    ASSERT_TRUE(popup.IsDisplayed());
    Buy(popup);
    EXPECT_TRUE(popup.uIPurchasedPopup->IsDisplayed());
    EXPECT_FALSE(popup.IsDisplayed());
    EXPECT_EQ(ServerBalance(code), 7);
    // code is a character pointer, so it is turned into a string to compare the text and not the
    // address.
    EXPECT_EQ(std::string(code) == "GJ" ? player->GetJewelry() : player->Coin, 7);
    const int copies = static_cast<int>(card->bundledItem->bundle->bundledItems.size());
    EXPECT_EQ(Call("TestHeld", {{"id", item}})["uses"], std::max(before, 0) + copies);
    // The archive is the client's copy of the inventory. It must show the same count as the server
    // without the test asking for another read.
    const auto* held = InventoryArchive::Instance()->GetItem(ItemDefine::ECategory::driver, item);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->remainingUses.value_or(0), std::max(before, 0) + copies);
    // The slot is bought for today: its card is no longer on sale.
    EXPECT_EQ(player->GetShopData("Driver-2-Slot-Buy"), "buy");
    EXPECT_FALSE(card->IsSale());
    EXPECT_FALSE(Shown(card->gameObjectCoin) || Shown(card->gameObjectJewelry));
    // The purchase notice is put away first, then the sold card is tapped again: it must not bring
    // the item popup back.
    popup.uIPurchasedPopup->Hide(false);
    card->OnClickBuy();
    EXPECT_FALSE(popup.IsDisplayed());
}

// Covers both places where a purchase can be refused: first by the client, from its mirror, then
// by the server, when the mirror is too high. The server's balance must stay one below the price
// through both, as with 299 held for a price of 300.
TEST_P(ShopCardsTest, RefusalsShowTheirPopupAndChangeNothing) {
    StartShop();
    CommonCard* card = Card("Driver-3-Slot-Result");
    ASSERT_TRUE(card && card->bundledItem);
    const bool jewels = card->bundledItem->virtualCurrencyPrices.count("GJ") > 0;
    const char* code = jewels ? "GJ" : "GC";
    const int price = static_cast<int>(card->bundledItem->virtualCurrencyPrices.at(code));
    auto& popup = *shop->commonPopup;
    // The popup to expect follows the currency of today's offer, which the test does not fix in
    // advance.
    auto& lack = jewels ? popup.uIJewelryNotEnoughPopup : popup.uICoinNotEnoughPopup;

    // Too little in the mirror: nothing is sent.
    SetBalance(code, price - 1);
    card->OnClickBuy();
    Buy(popup);
    EXPECT_TRUE(lack->IsDisplayed());
    lack->OnClickYes();  // its confirm closes the item popup too
    EXPECT_FALSE(popup.IsDisplayed());
    lack->Hide(false);
    EXPECT_EQ(ServerBalance(code), price - 1);

    // The mirror thinks it is enough; the server says no.
    if (jewels)
        player->SetJewelry(price);
    else
        player->SetCoin(price);
    card->OnClickBuy();
    Buy(popup);
    EXPECT_TRUE(lack->IsDisplayed());
    EXPECT_TRUE(popup.uIPurchasedPopup->IsDisplayed());
    EXPECT_EQ(ServerBalance(code), price - 1);
    // The slot stays marked "none", so the card is still on sale and can be tried again once there
    // is money.
    EXPECT_EQ(player->GetShopData("Driver-3-Slot-Buy"), "none");
    EXPECT_TRUE(card->IsSale());
}

TEST_P(ShopCardsTest, ABoughtSlotIsRefusedByTheServerAsNotToday) {
    StartShop();
    CommonCard* card = Card("GolfTee-1-Slot-Result");
    ASSERT_TRUE(card && card->bundledItem);
    // Plenty of both currencies, so that the second request cannot fail for lack of money and only
    // the slot's state on the server is left to stop it.
    SetBalance("GC", 900000);
    SetBalance("GJ", 90000);
    card->OnClickBuy();
    Buy(*shop->commonPopup);
    const int coins = ServerBalance("GC"), gems = ServerBalance("GJ");
    // A second request for the same slot, as a stale device would send it.
    player->AddShopData("GolfTee-1-Slot-Buy", "none");
    // The card must take in the changed key before the tap, or it would still count as sold and
    // the request would never be made.
    card->OnUpdate(false);
    ASSERT_TRUE(card->IsSale());
    card->OnClickBuy();
    Buy(*shop->commonPopup);
    // Both balances are compared because the offer may be priced in either currency.
    EXPECT_EQ(ServerBalance("GC"), coins);
    EXPECT_EQ(ServerBalance("GJ"), gems);
}

TEST_P(ShopCardsTest, ACoinPackIsBoughtForJewelsWithTheServersBalances) {
    StartShop();
    CommonCard* card = Card("COINCARD-2");
    ASSERT_TRUE(card && card->bundledItem);
    EXPECT_EQ(card->value_Result, "Bundle-0000901");
    EXPECT_EQ(card->textSellCount->text, "x25000");  // the id does not name the coins
    EXPECT_EQ(card->textTitle->text, "COIN SACK");  // the pack's name, not its id
    // The pack costs 500 jewels: 510 leaves 10, and the 100 coins become 25,100. The 10 left over
    // are too few for the second try below.
    SetBalance("GJ", 510);
    SetBalance("GC", 100);
    card->OnClickBuy();
    auto& popup = *shop->coinPopup;
    ASSERT_TRUE(popup.IsDisplayed());
    Buy(popup);
    EXPECT_TRUE(popup.uIPurchasedPopup->IsDisplayed());
    EXPECT_EQ(ServerBalance("GJ"), 10);
    EXPECT_EQ(ServerBalance("GC"), 25100);
    EXPECT_EQ(player->GetJewelry(), 10);
    EXPECT_EQ(player->Coin, 25100);
    // Not enough jewels for another: the popup, and nothing sent.
    popup.uIPurchasedPopup->Hide(false);
    card->OnClickBuy();
    Buy(popup);
    EXPECT_TRUE(popup.uIJewelryNotEnoughPopup->IsDisplayed());
    EXPECT_EQ(ServerBalance("GJ"), 10);
}

TEST_P(ShopCardsTest, AHeldDriverIsUpgradedTwiceByTheServersTable) {
    StartShop();
    const std::string rookie = "Driver-T1-0001000";
    // Tops the driver up to exactly 30 copies whatever the new player starts with. The two
    // upgrades then take 10 copies and 1,000 coins, and 20 copies and 2,000 coins: 30 to 20 to 0
    // copies, and 3,500 to 2,500 to 500 coins.
    const int held0 = std::max(0, Call("TestHeld", {{"id", rookie}})["uses"].get<int>());
    Grant(rookie, 30 - held0);
    SetBalance("GC", 3500);
    const auto* catalog = player->GetCatalog(rookie);
    ASSERT_NE(catalog, nullptr);
    auto& popup = *shop->commonPopup;
    // As the bag does: every upgrade reply opens the level-up view.
    auto* levelUp =
        Vantor::UI::CommonPopup::Build<Vantor::UI::DriverLevelUp>(*world, canvas, "DriverLevelUp");
    int upgrades = 0;
    // Opened again for each level, with an empty shop key since nothing is being bought. The
    // callback counts the upgrade replies, which lets the last part prove that a refused tap made
    // none.
    auto open = [&] {
        popup.Show(catalog, catalog, "", nullptr, nullptr, [&](bool) {
            ++upgrades;
            levelUp->Show(catalog, catalog, "", nullptr, nullptr, nullptr);
        });
    };
    open();
    // Copies held over copies needed for the next level; more than needed is shown as it is and
    // not capped.
    EXPECT_EQ(popup.textUpgradeCountBar->text, "30/10");
    EXPECT_TRUE(Shown(popup.buttonUpgradeON));
    EXPECT_TRUE(Shown(popup.gameObjectUpgradeEffect));
    popup.OnClickUpgrade();
    WaitReply();
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(Call("TestHeld", {{"id", rookie}})["ul"], "2");
    EXPECT_EQ(Call("TestHeld", {{"id", rookie}})["uses"], 20);
    EXPECT_EQ(ServerBalance("GC"), 2500);
    EXPECT_EQ(player->Coin, 2500);
    ASSERT_TRUE(levelUp->IsDisplayed());
    EXPECT_EQ(levelUp->textPreviousLevel->text, "1");
    EXPECT_EQ(levelUp->textDescLevel->text, "Lv.2");
    EXPECT_EQ(levelUp->textDistanceMin->text, "430Y");
    EXPECT_EQ(levelUp->textDistanceMax->text, "434Y");
    EXPECT_EQ(levelUp->textDistanceGap->text, "+4");
    EXPECT_EQ(levelUp->textUpgradeCountBar->text, "20/20");
    // The gauge's target is copies left over copies needed, 20 of 20, while the handle itself
    // still stands at 0 until StartGage.
    EXPECT_FLOAT_EQ(levelUp->fillAmountendValue, 1.f);
    EXPECT_FLOAT_EQ(levelUp->imageGageHandle->fillAmount(), 0.f);
    levelUp->StartGage();
    // The gauge fills over one second. Half way through it is compared with a tolerance, as it
    // moves frame by frame; after 1.1 seconds in all it must have stopped at exactly 1.
    StepSeconds(0.5f);
    EXPECT_NEAR(levelUp->imageGageHandle->fillAmount(), 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(levelUp->imageGageHandle->fillAmount(), 1.f);
    levelUp->OnClickClose();
    open();
    EXPECT_EQ(popup.textLevel->text, "2");
    EXPECT_EQ(popup.textUpgradeCountBar->text, "20/20");
    EXPECT_FLOAT_EQ(popup.imageUpgradeCountBar->fillAmount(), 1.f);
    popup.OnClickUpgrade();
    WaitReply();
    EXPECT_EQ(upgrades, 2);
    EXPECT_EQ(Call("TestHeld", {{"id", rookie}})["ul"], "3");
    EXPECT_EQ(ServerBalance("GC"), 500);
    EXPECT_EQ(levelUp->textDescLevel->text, "Lv.3");
    EXPECT_EQ(levelUp->textPreviousUpgradeCountBar->text, "19/20");  // 0 left + 20 needed − 1
    // The second upgrade used up the last 20 copies, so the gauge for level 3 has nothing to fill.
    EXPECT_FLOAT_EQ(levelUp->fillAmountendValue, 0.f);
    levelUp->OnClickClose();
    // Level 3 needs 40 copies and 4,000 coins: neither is there.
    open();
    EXPECT_EQ(popup.textUpgradeCountBar->text, "0/40");
    EXPECT_FALSE(Shown(popup.buttonUpgradeON));
    EXPECT_TRUE(Shown(popup.buttonUpgradeOFF));
    EXPECT_TRUE(Shown(popup.upgradePopupText1));
    popup.OnClickUpgrade();  // refused here, nothing sent
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_EQ(upgrades, 2);
}

// Ten copies are just enough for level 2 and 999 coins are one short of its 1,000, so the coins
// alone hold the upgrade back.
TEST_P(ShopCardsTest, EnoughCopiesButTooFewCoinsOffersTheCoinTooltip) {
    StartShop();
    const std::string rookie = "Driver-T1-0001000";
    const int held0 = std::max(0, Call("TestHeld", {{"id", rookie}})["uses"].get<int>());
    Grant(rookie, 10 - held0);
    SetBalance("GC", 999);
    const auto* catalog = player->GetCatalog(rookie);
    auto& popup = *shop->commonPopup;
    popup.Show(catalog, catalog, "", nullptr, nullptr, nullptr);
    EXPECT_FALSE(Shown(popup.buttonUpgradeON));
    EXPECT_TRUE(Shown(popup.buttonUpgradeOFF));
    // The first hint is for missing copies and is the one shown when both are missing, as at level
    // 3 in the test above. The second appears when only coins are short.
    EXPECT_FALSE(Shown(popup.upgradePopupText1));
    EXPECT_TRUE(Shown(popup.upgradePopupText2));
    // The effect follows the copies alone, so it shows although the upgrade cannot be paid.
    EXPECT_TRUE(Shown(popup.gameObjectUpgradeEffect));
    popup.OnClickNotUpgrade();
    EXPECT_TRUE(Shown(popup.upgradePopup));
    // The tooltip goes away by itself, with no second tap, within these 1.6 seconds.
    StepSeconds(1.6f);
    EXPECT_FALSE(Shown(popup.upgradePopup));
}

TEST_P(ShopCardsTest, StatsListOnlyWhatTheItemHas) {
    StartShop();
    auto& popup = *shop->commonPopup;
    const auto* driver = player->GetCatalog("Driver-T2-0010000");  // WIND 10, CONCENTRATION 0
    popup.Show(driver, driver, "", nullptr, nullptr, nullptr);
    // Only the presence of the two texts is checked, not which line they stand on.
    EXPECT_NE(popup.textDescValue->text.find("+10 %"), std::string::npos);
    EXPECT_NE(popup.textDescValue->text.find("--"), std::string::npos);
    // From the bag there is no shop key: a confirmed purchase sends nothing.
    popup.OnClickBuyOK();
    EXPECT_FALSE(screens.waitingShown);
}

TEST_P(ShopCardsTest, ABallPackIsBoughtCountedUpAndUsedInAGame) {
    StartShop();
    // The cast gives null both when the key is missing and when the card is of another type, so
    // the ASSERT below covers both.
    auto* card = dynamic_cast<BallCard*>(Card("BALLCARD-1"));
    ASSERT_TRUE(card && card->catalogItem);
    const std::string ball = card->catalogItem->itemId;
    const int before = std::max(0, Call("TestHeld", {{"id", ball}})["uses"].get<int>());
    // The pack bought below costs 5,000, so 3 coins remain, too few for the last try.
    SetBalance("GC", 5003);
    card->OnClickBuy();
    auto& popup = dynamic_cast<Vantor::UI::BallPopup&>(*shop->ballPopup);
    ASSERT_TRUE(popup.IsDisplayed());
    // The card's packs come from its "BALLPOPUP-1-n" keys, and its own list stays empty.
    ASSERT_EQ(popup.listPurchaseItems.size(), 3u);
    EXPECT_EQ(popup.listPurchaseItems[1].itemId, "Bundle-0000201");
    EXPECT_TRUE(card->listKeys.empty());
    EXPECT_EQ(popup.textCounts[1]->text, "+20");
    EXPECT_EQ(popup.textCoinPrices[1]->text, "5000");
    // This popup sells several packs and takes the pack's index, so the Buy helper, which passes
    // none, does not fit. Index 1 is the pack of 20 for 5,000 coins.
    popup.OnClickBuy(1);
    ASSERT_TRUE(popup.uIBuyPopup->IsDisplayed());
    popup.uIBuyPopup->OnClickYes();
    WaitReply();
    EXPECT_EQ(ServerBalance("GC"), 3);
    EXPECT_EQ(player->Coin, 3);
    EXPECT_EQ(Call("TestHeld", {{"id", ball}})["uses"], before + 20);
    // It stays open and counts up over slot 1's second.
    EXPECT_TRUE(popup.IsDisplayed());
    EXPECT_TRUE(popup.uIPurchasedPopup->IsDisplayed());
    EXPECT_TRUE(popup.bEffectBallCount);
    EXPECT_FLOAT_EQ(popup.fEffectBallStartCount, static_cast<float>(before));
    EXPECT_FLOAT_EQ(popup.fEffectBallEndCount, static_cast<float>(before + 20));
    // Just over the one second that the count-up takes, so the text has reached its end value.
    StepSeconds(1.1f);
    EXPECT_EQ(popup.textInvenCount->text, "x" + std::to_string(before + 20));
    // Too few coins for the next pack: the popup, nothing sent.
    popup.OnClickBuy(0);
    popup.uIBuyPopup->OnClickYes();
    EXPECT_TRUE(popup.uICoinNotEnoughPopup->IsDisplayed());
    EXPECT_FALSE(screens.waitingShown);
    // A game uses one: the server's count goes down.
    bool used = false;
    // The return value only says that the request was accepted, and the server's count is read
    // after the callback has come. Starting from 0 balls, the pack gives 20 and the game leaves
    // 19.
    ASSERT_TRUE(InventoryArchive::Instance()->ConsumeItemBall(
        ball, 1, [&](const std::string&) { used = true; }));
    ASSERT_TRUE(Step([&] { return used; }));
    EXPECT_EQ(Call("TestHeld", {{"id", ball}})["uses"], before + 19);
}

TEST_P(ShopCardsTest, AGolfTeeCardBuysItsBundleAndClosesItsPopup) {
    StartShop();
    CommonCard* card = Card("GOLFTEECARD-2");
    ASSERT_TRUE(card && card->catalogItem);
    // Exactly the price, so the purchase succeeds with nothing to spare and leaves 0.
    SetBalance("GC", 9000);
    card->OnClickBuy();
    auto& popup = *shop->golfTeePopup;
    ASSERT_TRUE(popup.IsDisplayed());
    Buy(popup);
    EXPECT_FALSE(popup.IsDisplayed());
    EXPECT_TRUE(popup.uIPurchasedPopup->IsDisplayed());
    EXPECT_EQ(ServerBalance("GC"), 0);
    // Compared with 40 outright, so the player must hold none of these tees before the purchase.
    EXPECT_EQ(Call("TestHeld", {{"id", card->catalogItem->itemId}})["uses"], 40);
    // The mirror says enough, the server says 1059: the not-enough popup and no change.
    popup.uIPurchasedPopup->Hide(false);
    // Only the mirror is raised, and the server still has 0. The client therefore lets the request
    // go out, and the refusal has to come from the reply.
    player->SetCoin(9000);
    card->OnClickBuy();
    Buy(popup);
    EXPECT_TRUE(popup.uICoinNotEnoughPopup->IsDisplayed());
    EXPECT_EQ(Call("TestHeld", {{"id", card->catalogItem->itemId}})["uses"], 40);
}

TEST_P(ShopCardsTest, AChestIsBoughtForJewelsWhenTheyReachItsPrice) {
    StartShop();
    ChestCard& card = *shop->listChestCard[0].Get();
    auto& popup = *card.chestPopup.Get();
    // One jewel below the price of 80 and then exactly 80, to pin the limit: a balance equal to
    // the price is enough.
    SetBalance("GJ", 79);
    card.ShowChestPopup();
    ASSERT_TRUE(popup.IsDisplayed());
    EXPECT_EQ(popup.priceText->text, "80");
    popup.OnClickBuy();
    popup.uIBuyPopup->OnClickYes();
    EXPECT_TRUE(popup.uIJewelryNotEnoughPopup->IsDisplayed());
    EXPECT_EQ(ServerBalance("GJ"), 79);
    popup.uIJewelryNotEnoughPopup->Hide(false);
    SetBalance("GJ", 80);
    // The revealed cards are the sign that the chest's reply has come, so those of earlier boxes
    // must be gone before the wait.
    screens.cards.clear();
    popup.OnClickBuy();
    popup.uIBuyPopup->OnClickYes();
    // The popup closes at the confirmation, before the reply is there.
    EXPECT_FALSE(popup.IsDisplayed());
    ASSERT_TRUE(Step([&] { return !screens.cards.empty(); }));
    // The 80 are paid; the box may hold jewels of its own.
    EXPECT_EQ(player->GetJewelry(), ServerBalance("GJ"));
    // The exact rest is not known, since the box may pay jewels back. It is only required to be
    // less than before and the same on both sides.
    EXPECT_LT(player->GetJewelry(), 80);
}

// The mirror may hold more jewels than the server (spent on another device): the server
// refuses, nothing opens and the player is told why.
TEST_P(ShopCardsTest, AChestTheServerRefusesOpensNoEmptyBox) {
    StartShop();
    ChestCard& card = *shop->listChestCard[0].Get();
    auto& popup = *card.chestPopup.Get();
    // The chest costs 80: the mirror's 500 pass the client's check, and the server's 79 do not
    // pass its own.
    SetBalance("GJ", 79);
    player->SetJewelry(500);
    screens.cards.clear();
    // A marker that no reveal in these tests uses, so finding it unchanged at the end shows that
    // no box was opened.
    screens.cardBoxType = -1;
    card.ShowChestPopup();
    popup.OnClickBuy();
    popup.uIBuyPopup->OnClickYes();
    ASSERT_TRUE(Step([&] { return !screens.errorPopups.empty(); }));
    EXPECT_EQ(screens.errorPopups.back().message, "ui:JEWELRYNOTENOUGH_POPUP_DESC");
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_EQ(screens.cardBoxType, -1);  // no reveal
    EXPECT_EQ(ServerBalance("GJ"), 79);
}

TEST_P(ShopCardsTest, OnlyTheTopChestShowsTheSpecialBackground) {
    StartShop();
    auto& popup = *shop->listChestCard[0]->chestPopup.Get();
    for (int kind = 1; kind <= 3; ++kind) {
        popup.SetChestPopup("Chest", "10", kind, Engine::Color::white());
        EXPECT_EQ(popup.epicBackImage->activeSelf(), kind == 3);
        int shown = 0;
        // Adds up the positions, counted from 1, of the panels that show. For kind 2 the panel at
        // index 1 adds 2, so the sum equals the kind when just its own panel is on.
        for (size_t i = 0; i < popup.infoList.size(); ++i)
            if (popup.infoList[i]->activeSelf()) shown += static_cast<int>(i) + 1;
        EXPECT_EQ(shown, kind);
    }
}

TEST_P(ShopCardsTest, TheVideoBallIsGrantedOnceADayAndCountsDownToTheReset) {
    StartShop();
    VideoBallCard& card = *shop->videoBallCard.Get();
    // The ball granted must differ from the first card's, so there has to be a second one to
    // choose.
    ASSERT_GE(shop->listBallCard.size(), 2u);
    // The counts of all the balls are taken beforehand, because which one is granted is known only
    // after the video has completed.
    std::map<std::string, int> before;
    for (auto& ballCard : shop->listBallCard)
        before[ballCard->catalogItem->itemId] = std::max(
            0, Call("TestHeld", {{"id", ballCard->catalogItem->itemId}})["uses"].get<int>());
    card.CompleteVideoBall(true);
    ASSERT_TRUE(card.c.has_value());
    EXPECT_NE(card.c->itemId, shop->listBallCard[0]->catalogItem->itemId);
    const std::string ball = card.c->itemId;
    WaitReply();
    ASSERT_TRUE(card.d.has_value());
    // Only a rise is required, not a fixed number of balls. A ball that is on none of the cards
    // would be compared with 0, which the map's operator[] supplies.
    EXPECT_GT(Call("TestHeld", {{"id", ball}})["uses"].get<int>(), before[ball]);
    ASSERT_TRUE(Step([&] { return player->isShopReward; }));
    // The two buttons swap: the first is for taking the ball and the second stays until the reset.
    EXPECT_FALSE(card.buttons[0]->activeSelf());
    EXPECT_TRUE(card.buttons[1]->activeSelf());
    // The reset is the next server midnight: 14 h 30 min after 09:30.
    StepSeconds(0.1f);
    // The seconds are written without a leading zero.
    EXPECT_EQ(card.timerText->text, "14:30:0");
}

// The TEST_P bodies run once for each path listed here, at present only the in-process back end;
// without this line none of them would run.
INSTANTIATE_TEST_SUITE_P(InProcess, ShopCardsTest, testing::Values(BackendPaths::Path::InProcess),
                         BackendPaths::PathName);

}  // namespace
}  // namespace ShopTest
