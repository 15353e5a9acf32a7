// The shop tab's cards and an item popup drawn offscreen, written to the build's "shots"
// folder to be looked at.
#include "engine/ui/ScrollRect.h"
#include "game/shop/CommonCard.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/UIShop.h"
#include "tests/game/shoplook/LookFixture.h"

namespace ShopTest {
namespace {

class ShopLookTest : public LookFixture {};

TEST_P(ShopLookTest, TheShopCardsAndAnItemPopup) {
    Start();
    panel->gameObject().SetActive(false);
    OpenWindow();
    auto* shop = Vantor::UI::UIShop::Build(*world, canvas);
    shop->OnUpdateCards();
    EXPECT_GT(Shoot("shop-cards"), 20u);
    // Scrolled to the end: the tee cards, coin packs, chests and the video ball.
    shop->gameObject().GetComponent<Engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    EXPECT_GT(Shoot("shop-cards-end"), 20u);
    shop->gameObject().GetComponent<Engine::ScrollRect>()->SetVerticalNormalizedPosition(1);
    CommonCard* driver = shop->listDriverCard[2].Get();
    ASSERT_TRUE(driver && driver->IsSale());
    driver->OnClickBuy();
    ASSERT_TRUE(shop->commonPopup->IsDisplayed());
    StepSeconds(0.5f);
    EXPECT_GT(Shoot("shop-item-popup"), 20u);
}

INSTANTIATE_TEST_SUITE_P(InProcess, ShopLookTest, testing::Values(BackendPaths::Path::InProcess),
                         BackendPaths::PathName);

}  // namespace
}  // namespace ShopTest
