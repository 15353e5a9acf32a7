// The seven-day reward, the mailbox and the achievement list as a player sees them, drawn
// offscreen; the pictures go to GOLF_SHOP_SCREENSHOTS when it is set.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/ui/Canvas.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "engine/window/SpriteAtlas.h"
#include "game/account/AchievManager.h"
#include "game/account/InventoryArchive.h"
#include "game/core/ContentRoot.h"
#include "game/shop/DailyRewardController.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/shop/ShopSocialScreens.h"
#include "game/shop/AchievementCellView.h"
#include "game/shop/AchievementEnhancedScroller.h"
#include "game/shop/ShopWidgets.h"
#include "game/shop/UIAchivement.h"
#include "game/shop/UIMailBox.h"
#include "game/shop/UIShop.h"
#include "game/shop/JewelCard.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/UIMyBag.h"
#include "game/shop/ShopEnhancedScroller.h"
#include "game/texts/LanguageManager.h"
#include "tests/game/account/RewardFixture.h"
#include "tests/game/shop/ShopCanvas.h"
#include "tests/common/WindowPicture.h"

namespace AccountTest {
namespace {

// The canvas and window stay null until Start has run, so a test calls it before it builds a
// screen.
class ShopScreenshotTest : public RewardFixture {
protected:
    // Hides the base Start and calls it first, because the canvas and the window need its World.
    // The window is 540 by 960, an upright 9:16 screen.
    void Start() {
        RewardFixture::Start();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        canvas = ShopTest::MakeCanvas(*world);
        window = std::make_unique<Engine::GameWindow>(
            *world, Engine::SceneStyle{},
            Engine::GameWindow::Options{
                .width = 540, .height = 960, .offscreen = true, .spriteAtlas = GOLF_SPRITE_ATLAS});
        ASSERT_TRUE(window->IsOpen()) << window->error();
    }
    // ASSERT_EQ returns without a value, so this helper has to be void. Any result of SendMail but
    // 0 fails.
    void Mail(std::vector<std::string> args) { ASSERT_EQ(SendMail(std::move(args)), 0); }
    // Draws some frames, checks the picture is not blank and keeps it when asked.
    void Picture(const std::string& name) {
        CheckPicture(*window, name, "GOLF_SHOP_SCREENSHOTS", 30);
    }
    void TearDown() override {
        window.reset();  // before the World whose fonts it draws with
        RewardFixture::TearDown();
    }
    Engine::GameObject* canvas = nullptr;
    std::unique_ptr<Engine::GameWindow> window;
};

TEST_P(ShopScreenshotTest, TheRewardAndSocialPopupsAsAPlayerSeesThem) {
    Start();
    ShopSocialScreens glue;
    // The glue is a local object, so it is unregistered at the end of the test, before it goes out
    // of scope.
    SocialScreens::Register(*world, glue);

    // Day 4 of the cycle, days 1 to 3 taken.
    DailyRewardController* daily = DailyRewardController::Build(*world, canvas);
    // loginDay counts from 0, so the passes wait for 0, 1 and 2. Each takes its reward and then
    // moves the clock on by 24 hours, which leaves the fourth day open after the loop.
    for (int day = 0; day < 3; ++day) {
        daily->FristLoginDailyReward();
        // getData may still be true from the pass before; the match on loginDay is what shows that
        // the new day's reply is in. The log is gathered only if the wait fails, as the streamed
        // message is not evaluated otherwise.
        ASSERT_TRUE(Step([&] { return daily->getData && daily->loginDay == day; })) << [&] {
            std::string all;
            for (const auto& e : world->log.Captured()) all += e.message + "\n";
            return all;
        }();
        daily->DailyGetButton();
        ASSERT_TRUE(Step([&] { return daily->loginReward; }));
        StepSeconds(3);
        deviceNow += std::chrono::hours(24);
    }
    // Cleared by hand so that the wait below cannot end on the last pass's reply. loginReward must
    // also turn false again, which shows that the new day's reward is still to be taken.
    daily->getData = false;
    daily->FristLoginDailyReward();
    ASSERT_TRUE(Step([&] { return daily->getData && !daily->loginReward; }));
    Picture("daily_reward");
    daily->DailyCloseButton();

    // Two mails carry a gift and the third only words, so the picture has both kinds of row.
    Mail({"--sender", "Golf", "--message", "Welcome", "--gift", "GC", "--amount", "500"});
    Mail({"--sender", "Golf", "--message", "Gems", "--gift", "GJ", "--amount", "30"});
    Mail({"--sender", "Golf", "--message", "See you on the course!"});
    UIMailBox* mail = UIMailBox::Build(*world, canvas);
    mail->Initialize();
    glue.mailBox = mail;
    mail->Show(true);
    // The picture waits until the loading circle is gone; before that it would show the list still
    // loading.
    ASSERT_TRUE(Step([&] { return !mail->loadingCircleObj->activeSelf(); }));
    Picture("mailbox");
    mail->Hide(false);

    AchievManager* manager = AchievManager::Instance();
    // One achievement in each state: complete with its reward still to take, 40 percent along, and
    // complete with the reward taken. The data is set before Setup and before the list is shown.
    manager->SetCompletedData(
        R"({"FinallyYouSignedIn":{"PercentCompleted":100,"ReciveReward":false},)"
        R"("TasteOfVictory":{"PercentCompleted":40,"ReciveReward":false},)"
        R"("FirstWin":{"PercentCompleted":100,"ReciveReward":true}})");
    manager->Setup();
    UIAchivement* achievements = UIAchivement::Build(*world, canvas);
    achievements->Initialize();
    achievements->Show(true);
    Picture("achievements");
    SocialScreens::Unregister(*world, glue);
}

// Every achievement's name and description keep all their lines in a row of the list, in
// every language of the text table.
TEST_P(ShopScreenshotTest, EveryAchievementsWordsStandWholeInItsRow) {
    Start();
    UIAchivement* achievements = UIAchivement::Build(*world, canvas);
    achievements->Initialize();
    // The texts are measured in the labels of the row prefab itself, so no row has to be scrolled
    // into view.
    AchievementCellView* row = achievements->scroller->rowAchievementViewPrefab.Get();
    ASSERT_TRUE(row);
    AchievManager* manager = AchievManager::Instance();
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::Korean, SystemLanguage::Japanese,
          SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional}) {
        SCOPED_TRACE(SystemLanguageName(language));
        // The language changes before Setup, and the list is handed to the scroller after it, so
        // the titles and descriptions read below are in this language.
        LanguageManager::Instance()->Setup(language);
        manager->Setup();
        achievements->scroller->OnUpdate(manager->achievInfoList);
        // An empty list would let the loop below pass without checking a single text.
        ASSERT_FALSE(achievements->scroller->_data.empty());
        for (const auto& data : achievements->scroller->_data) {
            const auto& a = static_cast<const RowAchievementData&>(*data);
            // The first pair spells out its type, from which the list's type is deduced; the
            // second can then be plain braces.
            for (const auto& [label, text] : {std::pair<const char*, std::string>{"Name", a.title},
                                              {"Description", a.description}}) {
                auto* t = ShopWidgets::Find<Engine::Text>(row->gameObject(), label);
                ASSERT_TRUE(t);
                t->text = text;
                // One unit of slack allows for rounding: in a label 40 high, a text needing 41
                // passes and one needing 42 fails. EXPECT lets the loop go on, so one run reports
                // every text that is too tall.
                EXPECT_LE(t->preferredHeight(),
                          t->GetComponent<Engine::RectTransform>()->height() + 1)
                    << label << ": " << text << " (" << t->lineCount() << " lines)";
            }
        }
    }
    LanguageManager::Instance()->Setup(SystemLanguage::English);
}

// The bag tab over the account's start-up items.
TEST_P(ShopScreenshotTest, TheBagAsAPlayerSeesIt) {
    Start();
    // A few catalog items of each kind held, one of them new.
    std::map<std::string, int> kinds;
    InventoryArchive* archive = InventoryArchive::Instance();
    for (const auto& [id, item] : player->dicCatalogs) {
        // Bundles are skipped before they are counted, so they use up none of the five places of
        // their class.
        if (item.bundle || ++kinds[item.itemClass] > 5) continue;
        Services::ItemInstance held;
        held.itemId = id;
        held.itemClass = item.itemClass;
        held.displayName = item.displayName;
        held.itemInstanceId = "shot-" + id;
        // The count grows with the place in the class, 3, 6, 9, 12 and 15, so the numbers in the
        // picture differ. Avatars get none.
        if (item.itemClass != "avatar") held.remainingUses = 3 * kinds[item.itemClass];
        // The second item of a class gets the badge, and only if the archive took it.
        if (archive->AddItem(held) && kinds[item.itemClass] == 2) archive->AddBadge(held);
    }
    Vantor::UI::UIMyBag* bag = Vantor::UI::UIMyBag::Build(*world, canvas);
    bag->Initialize();
    bag->gameObject().SetActive(true);
    Picture("bag");
    EXPECT_GT(bag->bagScroller->_data.size(), 8u);
}

// The top of the shop tab: the store packs at the store's prices.
TEST_P(ShopScreenshotTest, TheShopsStorePacksAsAPlayerSeesThem) {
    Start();
    // The pictures the build packs, as the game lists them for the shop.
    std::string picture, error;
    int width = 0, height = 0;
    std::unordered_map<std::string, Engine::SpriteAtlas::Entry> sprites;
    // Only the sprite names are used below; the picture path and size are read because the call
    // fills them too.
    ASSERT_TRUE(Engine::SpriteAtlas::ReadIndex(GOLF_SPRITE_ATLAS, picture, width, height, sprites,
                                               error))
        << error;
    // The list is filled before the shop is built and made active, as the cards' pictures depend
    // on it.
    for (const auto& [name, entry] : sprites) player->ShopImagesList.push_back(name);
    Vantor::UI::UIShop* shop = Vantor::UI::UIShop::Build(*world, canvas);
    shop->Initialize();
    shop->gameObject().SetActive(true);
    Picture("shop_packs");
    ASSERT_TRUE(shop->megaDealCard);
    EXPECT_EQ(shop->listJewelCard.size(), 6u);
    // A pack's picture is one the build packs, or none: "null,Jewelry06" shows the second.
    EXPECT_TRUE(shop->megaDealCard->imageIcons[0]->gameObject().activeSelf());
    EXPECT_FALSE(shop->listJewelCard[5]->imageIcons[0]->gameObject().activeSelf());
    EXPECT_TRUE(shop->listJewelCard[5]->imageIcons[1]->gameObject().activeSelf());
}

// The first start's prize box, every card opened: the summary of the whole grant.
TEST_P(ShopScreenshotTest, TheTutorialPrizeSummaryAsAPlayerSeesIt) {
    Start();
    std::vector<std::string> ids;
    // A reply without a grant becomes an empty list, so the wait below runs out and fails instead
    // of opening a box with no cards.
    player->GetTutorialBox(
        [&](const std::string&, const std::optional<std::vector<std::string>>& granted) {
            ids = granted.value_or(std::vector<std::string>{});
        });
    ASSERT_TRUE(Step([&] { return !ids.empty(); }));
    auto* prize = Vantor::UI::RewardBoxScreen::Build(*world, canvas);
    prize->Initialize();
    prize->OnDrawScreen(ids, 1, nullptr);
    StepSeconds(1.f);
    // One tap for each granted item, with time for its card to play before the next.
    for (size_t i = 0; i < ids.size(); ++i) {
        prize->OnTap();
        StepSeconds(1.2f);
    }
    prize->OnTap();  // the summary
    // The wait grows with the grant, half a second for each item and half a second more: 6 items
    // take 3.5 seconds.
    StepSeconds(0.5f * static_cast<float>(ids.size()) + 0.5f);
    // Makes sure the taps have reached the summary, so the picture cannot be of a card still being
    // shown.
    ASSERT_TRUE(prize->IsDrawResult());
    Picture("prize_summary");
}

// The tests are parameterised and run only through this line, here with the in-process path alone.
INSTANTIATE_TEST_SUITE_P(InProcess, ShopScreenshotTest, testing::Values(Path::InProcess), PathName);

}  // namespace
}  // namespace AccountTest
