// The main scene's dialogs against the embedded back-end: the coupon entry of the options
// popup, the review question and the consent of a first start.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/account/InventoryArchive.h"
#include "game/shop/OptionPopup.h"
#include "game/shop/PrivacyPolicyPopup.h"
#include "game/shop/ReviewPopup.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using Vantor::UI::NoticePopup;
using Vantor::UI::OptionPopup;
using Vantor::UI::RewardPopup;

class DialogsTest : public ShopTest::ShopFixture {
protected:
    // Signs in, loads the account as at start-up and builds the dialogs with the boxes they
    // answer with.
    void Start() {
        ShopFixture::Start();
        auto* im = canvas->AddComponent<Vantor::InterfaceManager>();
        notice = NoticePopup::Build(*world, canvas);
        reward = RewardPopup::Build(*world, canvas);
        options = OptionPopup::Build(*world, canvas);
        review = ReviewPopup::Build(*world, canvas);
        privacy = PrivacyPolicyPopup::Build(*world, canvas);
        for (Vantor::UI::UIPopup* p :
             std::initializer_list<Vantor::UI::UIPopup*>{notice, reward, options, review, privacy,
                                                         Vantor::UI::ErrorPopup::Build(*world, canvas)})
            im->RegisterPopup(p);
        world->Step(1.f / 60.f);
    }
    std::string Notice() const {
        return notice->IsDisplayed() ? notice->GetMessage() : std::string("(none)");
    }
    // Enters a code and waits until the answer is shown.
    void UseCoupon(const std::string& code) {
        notice->Hide(false);
        reward->Hide(false);
        options->OnCouponButtonClick();
        options->couponInputField->SetText(code);
        options->OnUsedCouponButtonClick(options->couponInputField->text());
        EXPECT_FALSE(options->couponPopup->IsDisplayed());
        ASSERT_TRUE(Step([&] { return !screens.waitingShown && (notice->IsDisplayed() || reward->IsDisplayed()); }));
    }

    NoticePopup* notice = nullptr;
    RewardPopup* reward = nullptr;
    OptionPopup* options = nullptr;
    ReviewPopup* review = nullptr;
    PrivacyPolicyPopup* privacy = nullptr;
};

TEST_P(DialogsTest, ACouponGivesItsGiftOnceAndUnknownCodesNothing) {
    Start();
    const std::string notRegistered = LanguageManager::Instance()->GetPopupText("NOT_REGIST_COUPON");
    // An empty code is refused before anything is asked; the entry stays open.
    options->OnCouponButtonClick();
    options->OnUsedCouponButtonClick("");
    EXPECT_EQ(Notice(), notRegistered);
    EXPECT_TRUE(options->couponPopup->IsDisplayed());
    EXPECT_FALSE(screens.waitingShown);

    UseCoupon("NOSUCHCODE");
    EXPECT_EQ(Notice(), notRegistered);

    UseCoupon("WELCOME");
    EXPECT_TRUE(reward->IsDisplayed());
    EXPECT_NE(reward->amountText->text.find("500"), std::string::npos) << reward->amountText->text;
    const int coins = player->Coin;
    // The gift's mail goes once claimed (the claim's delete runs behind the reward popup).
    EXPECT_TRUE(Step([&] { return ServerMails() == 0; }));

    UseCoupon("WELCOME");
    EXPECT_EQ(Notice(), LanguageManager::Instance()->GetPopupText("ALREADY_USED_COUPON"));
    EXPECT_EQ(player->Coin, coins);

    // An item coupon: its three balls arrive in the inventory.
    auto uses = [] {
        const auto* ball = InventoryArchive::Instance()->GetItem("Ball-T2-0010000");
        return ball ? ball->remainingUses.value_or(1) : 0;
    };
    const int before = uses();
    UseCoupon("SNIPER");
    EXPECT_TRUE(reward->IsDisplayed());
    EXPECT_EQ(uses(), before + 3);
}

TEST_P(DialogsTest, TheReviewIsAskedEveryThirdGameUntilTheYes) {
    Start();
    for (int game = 1; game <= 6; ++game) {
        review->ShouldActiveReivewPopup(*player);
        EXPECT_EQ(review->IsDisplayed(), game % 3 == 0) << game;
        if (review->IsDisplayed() && game == 3) review->Hide(false);  // no, this time
    }
    ASSERT_TRUE(review->IsDisplayed());
    review->OnYesButtonClick();
    EXPECT_FALSE(review->IsDisplayed());
    EXPECT_TRUE(device->requests.Asked("OpenURL market://details?id=" + player->storePackageId));
    // The account learns it once the back-end has stored the answer.
    ASSERT_TRUE(Step([&] { return player->isReviewConfirm; }));
    for (int game = 0; game < 6; ++game) review->ShouldActiveReivewPopup(*player);
    EXPECT_FALSE(review->IsDisplayed());
}

TEST_P(DialogsTest, TheStartGoesOnOnceBothConsentsAreOn) {
    Start();
    int goes = 0;
    privacy->Show("KR", [&] { ++goes; });
    ASSERT_TRUE(privacy->IsDisplayed());
    // One switch alone, or one switched off again, keeps the popup up.
    privacy->OnServiceCheck();
    privacy->OnServiceCheck();
    privacy->OnPolicyCheck();
    EXPECT_EQ(goes, 0);
    EXPECT_TRUE(privacy->IsDisplayed());
    EXPECT_TRUE(privacy->privacyToggle->isOn());
    EXPECT_FALSE(privacy->serviceToggle->isOn());
    // With the policy on, the service completes it at once.
    privacy->OnServiceCheck();
    EXPECT_EQ(goes, 1);
    EXPECT_FALSE(privacy->IsDisplayed());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DialogsTest,
                         testing::Values(AccountTest::Path::InProcess, AccountTest::Path::Http),
                         AccountTest::PathName);

}  // namespace
