// The store pack card and its contents popup against the account, the purchase service,
// the store stand-in and the embedded back-end, on the virtual clock.
#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/MegaDealButton.h"
#include "tests/game/shop/StorePackFixture.h"

namespace {

using MegaDealCardTest = ShopTest::StorePackFixture;

TEST_F(MegaDealCardTest, TheCardShowsThePacksItemsAndTheStoresPrice) {
    EXPECT_EQ(card->GetProduct(), "com.hobnel.qev_product_7");
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(card->textPrice->text, "$12.99");
    EXPECT_FALSE(player->isBuyMegaDeal);
    // The first slot holds forty balls of one kind: its name and the count.
    EXPECT_TRUE(card->listCards[0]->activeSelf());
    EXPECT_EQ(card->textCounts[0]->text, "x40");
    EXPECT_FALSE(card->textTitles[0]->text.empty());
}

TEST_F(MegaDealCardTest, AGuestIsRefusedAndNothingIsBought) {
    player->loginType = ELoginType::Guest;
    card->OnClickBuy();
    StepSeconds(10.f);
    EXPECT_TRUE(notice->IsDisplayed());
    EXPECT_EQ(notice->GetMessage(), "Please log in to purchase the item.");
    EXPECT_FALSE(waiting->IsDisplayed());
    EXPECT_TRUE(store->Unconfirmed().empty());
    EXPECT_FALSE(store->requests.Asked("Buy com.hobnel.qev_product_7"));
}

TEST_F(MegaDealCardTest, APurchaseIsCountedAndTheCappedPacksButtonGoes) {
    card->OnClickBuy();
    EXPECT_TRUE(waiting->IsDisplayed());
    ASSERT_TRUE(StepUntil([&] { return purchased->IsDisplayed() && !waiting->IsDisplayed(); }));
    EXPECT_EQ(player->GetBuyProductCount("com.hobnel.qev_product_7"), 1);
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(player->isBuyMegaDeal);
    EXPECT_TRUE(store->Unconfirmed().empty());

    // Capped: a tap does nothing, and the store is not asked again.
    card->OnClickBuyInapp();
    StepSeconds(1.f);
    EXPECT_EQ(std::count(store->requests.Lines().begin(), store->requests.Lines().end(),
                         "Buy com.hobnel.qev_product_7"),
              1);
}

TEST_F(MegaDealCardTest, ACancelledPurchaseTakesTheBusyPopupDown) {
    store->outcomes = {Services::Store::Outcome::Cancelled};
    card->OnClickBuy();
    EXPECT_TRUE(waiting->IsDisplayed());
    StepSeconds(1.f);
    EXPECT_FALSE(waiting->IsDisplayed());
    EXPECT_FALSE(purchased->IsDisplayed());
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(player->GetBuyProductCount("com.hobnel.qev_product_7"), 0);
}

// The shop gives its cards no busy popup of their own: the scene's is up from the
// tap until each outcome of the store and the back-end.
TEST_F(MegaDealCardTest, WithoutABusyPopupOfItsOwnTheScenesShowsUntilTheOutcome) {
    struct Busy : AccountScreens {
        bool shown = false;
        void ShowWaitingPopup(bool) override { shown = true; }
        void HideWaitingPopup(bool) override { shown = false; }
    } busy;
    AccountScreens::Register(world, busy);
    card->uIWaitingPopup = nullptr;
    using Outcome = Services::Store::Outcome;
    // The pack is capped at one: the purchase that goes through comes last.
    for (Outcome outcome : {Outcome::Cancelled, Outcome::Declined, Outcome::Deferred,
                            Outcome::Success}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        store->outcomes = {outcome};
        card->OnClickBuy();
        EXPECT_TRUE(busy.shown);
        EXPECT_TRUE(StepUntil([&] { return !busy.shown; }));
        EXPECT_EQ(purchased->IsDisplayed(), outcome == Outcome::Success);
    }
    EXPECT_EQ(player->GetBuyProductCount("com.hobnel.qev_product_7"), 1);
    EXPECT_FALSE(waiting->IsDisplayed());
    AccountScreens::Unregister(world, busy);
}

TEST_F(MegaDealCardTest, ThePopupListsWhatThePackHolds) {
    card->OnClickPopup();
    ASSERT_TRUE(popup->IsDisplayed());
    // Forty balls with their stats, then three hundred jewels.
    auto* ball = popup->listMegaDealPopupItems[0]->GetItem("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->groupLeft->activeSelf());
    EXPECT_EQ(ball->count->text, "x40");
    EXPECT_FALSE(ball->textDescValue->text.empty());
    EXPECT_EQ(ball->textDescValue->text.find("+0"), std::string::npos);  // zeros give no line
    auto* jewels = popup->listMegaDealPopupItems[1]->GetItem("jewelry");
    ASSERT_NE(jewels, nullptr);
    EXPECT_TRUE(jewels->groupLeft->activeSelf());
    EXPECT_EQ(jewels->textJewelry->text, "300");
    EXPECT_FALSE(popup->listMegaDealPopupItems[1]->GetItem("ball")->groupLeft->activeSelf());
    // The info button shows the ball's bubble and hides it again.
    EXPECT_FALSE(ball->gameObjectTalk->activeSelf());
    popup->listMegaDealPopupItems[0]->OnClickToggleTalk();
    EXPECT_TRUE(ball->gameObjectTalk->activeSelf());
    popup->listMegaDealPopupItems[1]->OnClickToggleTalk();
    EXPECT_TRUE(ball->gameObjectTalk->activeSelf());  // the other row's "ball" look
}

}  // namespace

namespace {

TEST_F(MegaDealCardTest, ATimeBundleIsBuyableAgainOnlyOnceTheHeldOneHasRunOut) {
    card->buyKeyGoogle = "SUBSCRIBE-1-g";  // thirty days of packs, no cap
    card->megaPopup = MegaDealCard::MegaPopup::NewBie1;
    card->UpdateBuyButton();
    ASSERT_TRUE(BuyShown());
    card->OnClickBuy();
    ASSERT_TRUE(StepUntil([&] { return purchased->IsDisplayed() && !waiting->IsDisplayed(); }));
    EXPECT_FALSE(BuyShown());  // the bundle runs
    EXPECT_TRUE(player->isBuyNewBie);
    EXPECT_EQ(player->GetBuyProductCount("com.hobnel.qev_product_8"), 0);  // not counted

    InventoryArchive::Instance()->utcNow = [] {
        return std::chrono::system_clock::now() + std::chrono::hours(24 * 31);
    };
    card->UpdateBuyButton();
    EXPECT_TRUE(BuyShown());
    EXPECT_FALSE(player->isBuyNewBie);
}

}  // namespace

namespace {

TEST_F(MegaDealCardTest, AFailedCounterSaveStillEndsThePurchase) {
    connection->service->InjectFailure("UpdateUserData", Services::BackendErrorCode::InternalError);
    card->OnClickBuy();
    ASSERT_TRUE(StepUntil([&] { return purchased->IsDisplayed() && !waiting->IsDisplayed(); }));
    EXPECT_TRUE(world.log.Contains("InternalError"));
    EXPECT_FALSE(BuyShown());  // counted here; the server counts it too
    EXPECT_TRUE(store->Unconfirmed().empty());
}

}  // namespace

// The mega deal button slides in over 1.5 s each time it shows and waits at its start while
// hidden.
TEST(MegaDealButtonTest, SlidesInWhenShownAndBackWhenHidden) {
    Engine::World world;
    Engine::World::Scope scope{world};
    Engine::GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* g = Engine::CreateUiObject(world, "MegaDealButton", canvas);
    g->SetActive(false);
    auto* rt = g->GetComponent<Engine::RectTransform>();
    auto* button = g->AddComponent<MegaDealButton>();
    button->rect = rt;
    button->startPos = {-600, 0};
    button->endPos = {0, 0};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        g->SetActive(true);
        for (int i = 0; i < 45; ++i) world.Step(1.f / 60);  // half way
        const float x = rt->anchoredPosition().x;
        EXPECT_GT(x, -600);
        EXPECT_LT(x, 0);
        for (int i = 0; i < 60; ++i) world.Step(1.f / 60);
        EXPECT_NEAR(rt->anchoredPosition().x, 0, 0.5f);
        g->SetActive(false);
        EXPECT_NEAR(rt->anchoredPosition().x, -600, 0.5f);
    }
}
