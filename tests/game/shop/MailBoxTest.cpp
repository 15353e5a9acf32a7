/*
 * Drives the mailbox popup through sent mails, gift receipt and the new-mail dot, checking both
 * the popup and the back-end. A test calls Start, sends mails, then opens the box and looks a row
 * up by its sender. Replies arrive only as the world is stepped, so checks that depend on one wait
 * on a condition first. The suite runs once per back-end path.
 */
#include "engine/ui/Button.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/MailCellView.h"
#include "game/shop/MailEnhancedScroller.h"
#include "game/shop/ShopSocialScreens.h"
#include "game/shop/ShopWidgets.h"
#include "game/shop/UIMailBox.h"
#include "tests/game/account/RewardFixture.h"
#include "tests/game/shop/ShopCanvas.h"

namespace AccountTest {
namespace {

class MailBoxTest : public RewardFixture {
protected:
    // Call this first in a test: the other helpers use the box built here. The glue gets its box
    // before it is registered with the world.
    void Start() {
        RewardFixture::Start();
        Engine::GameObject* canvas = ShopTest::MakeCanvas(*world);
        button = Engine::CreateUiObject(*world, "MailButton", canvas);
        button->AddComponent<Engine::Button>();
        box = UIMailBox::Build(*world, canvas, button);
        box->Initialize();
        glue.mailBox = box;
        SocialScreens::Register(*world, glue);
    }
    void TearDown() override {
        SocialScreens::Unregister(*world, glue);
        RewardFixture::TearDown();
    }
    // A failed assertion here leaves only this helper, not the calling test.
    void Mail(std::vector<std::string> args) { ASSERT_EQ(SendMail(std::move(args)), 0); }
    // The loading circle going off marks the end of the load. As in Mail, a timeout returns to the
    // test, which then goes on.
    void Open() {
        box->Show(true);
        ASSERT_TRUE(Step([&] { return !box->loadingCircleObj->activeSelf(); }));
        StepSeconds(0.1f);  // the list lays its cells out
    }
    // Reads the list's data, not its cells, so a position in the result is also the row index
    // CellOfRow takes. The cast is unchecked: every row must be a RowMailData.
    std::vector<std::string> Senders() const {
        std::vector<std::string> out;
        const auto& rows = *box->scroller->_data;
        for (const auto& r : rows) out.push_back(static_cast<RowMailData&>(*r).group.sender);
        return out;
    }
    // Null when the row has no cell or its cell is of another kind, so a non-null result also
    // proves the cell type.
    template <class Cell>
    Cell* CellOfRow(int row) {
        auto* cell = box->scroller->scroller->GetCellViewAtDataIndex(row);
        return dynamic_cast<Cell*>(cell);
    }
    bool DotShown() const { return box->mailAlamObj->activeSelf(); }

    ShopSocialScreens glue;
    Engine::GameObject* button = nullptr;
    UIMailBox* box = nullptr;
};

TEST_P(MailBoxTest, AGiftIsReceivedFromTheMailboxOnceAndItsRowGoes) {
    Start();
    Mail({"--sender", "First", "--message", "Hello"});
    Mail({"--sender", "Second", "--message", "Coins", "--gift", "GC", "--amount", "500"});
    Mail(
        {"--sender", "Third", "--message", "A ball", "--item", "Ball-T3-0020004", "--amount", "2"});
    Open();
    // Unconfirmed mails stand first, in the reverse of the reply's order.
    ASSERT_EQ(Senders().size(), 3u);
    EXPECT_EQ(box->currentMailCount, 3);
    const auto senders = Senders();
    const int coinRow =
        static_cast<int>(std::find(senders.begin(), senders.end(), "Second") - senders.begin());
    auto* gift = CellOfRow<ItemMailCellView>(coinRow);
    ASSERT_NE(gift, nullptr);
    auto* line = ShopWidgets::Find<Engine::Text>(gift->gameObject(), "Message");
    ASSERT_NE(line, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(line->text.rfind("Hot Time Reward 500", 0), 0u) << line->text;  // amount first
    // The line wraps beside the receive button, not under it.
    const Engine::Rect lineRect = line->GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_LE(lineRect.max().x,
              gift->gameObject().Find("Receive")->GetComponent<Engine::RectTransform>()->ScreenRect().x);
    const int plainRow =
        static_cast<int>(std::find(senders.begin(), senders.end(), "First") - senders.begin());
    EXPECT_NE(CellOfRow<MessageMailCellView>(plainRow), nullptr);

    const int coins = player->Coin;
    // The player taps the cell's receive button.
    gift->gameObject().Find("Receive")->GetComponent<Engine::Button>()->onClick.Invoke();
    // The waiting popup is up straight after the tap, before any step.
    EXPECT_TRUE(screens.waitingShown);
    ASSERT_TRUE(Step([&] { return box->scroller->_data->size() == 2u; }));
    EXPECT_EQ(player->Coin, coins + 500);
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_EQ(box->currentMailCount, 2);
    ASSERT_TRUE(Step([&] { return ServerMails() == 2; }));  // the delete reaches the back-end

    // The item gift goes to the bag.
    const auto now = Senders();
    // Looked up afresh, since the removed row may have shifted the others.
    const int itemRow = static_cast<int>(std::find(now.begin(), now.end(), "Third") - now.begin());
    StepSeconds(0.1f);
    auto* ball = CellOfRow<ItemMailCellView>(itemRow);
    ASSERT_NE(ball, nullptr);
    ball->OnReciveButtonClick();
    ASSERT_TRUE(Step([&] { return box->scroller->_data->size() == 1u; }));
    EXPECT_NE(InventoryArchive::Instance()->GetItem("Ball-T3-0020004"), nullptr);

    // Waits for the second delete too, so the reopened box loads one mail.
    ASSERT_TRUE(Step([&] { return ServerMails() == 1; }));
    box->Hide(false);
    StepSeconds(0.5f);
    // Opened again: only the plain message is left, and the count saved at the close is 1.
    Open();
    EXPECT_EQ(Senders(), std::vector<std::string>{"First"});
    // Stays empty if the request fails, which then shows as a timeout below.
    std::optional<Services::UserDataResult> data;
    connection->client->GetUserData(
        "", {"MailCount"}, [&](const Services::UserDataResult& r) { data = r; },
        [](const Services::BackendError&) {});
    ASSERT_TRUE(Step([&] { return data.has_value(); }));
    EXPECT_EQ(data->data["MailCount"].value, "1");
    // Still one payment of 500: reopening pays nothing again.
    EXPECT_EQ(player->Coin, coins + 500);
}

TEST_P(MailBoxTest, TheNewMailDotShowsNewMailAndOpeningClearsIt) {
    Start();
    Mail({"--message", "One"});
    Open();
    box->Hide(false);
    EXPECT_FALSE(DotShown());
    box->OnMailCheck();  // as many mails as seen: no dot
    // A dot that stays off gives nothing to wait for, so the log line shows that the check was
    // answered.
    ASSERT_TRUE(Step([&] { return world->log.Contains("Mail Count : 1"); }));
    EXPECT_FALSE(DotShown());
    Mail({"--message", "Two"});
    box->OnMailCheck();
    ASSERT_TRUE(Step([&] { return DotShown(); }));
    // Tapping the mail button opens the box and clears the dot.
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    // The dot goes at the tap itself; the count of 2 follows once the mails load.
    EXPECT_FALSE(DotShown());
    ASSERT_TRUE(Step([&] { return box->currentMailCount == 2; }));

    // The hot-time reply lights it too.
    box->Hide(false);
    // No mail is sent here: the call alone lights the dot.
    glue.SetMailAlarm(true);
    EXPECT_TRUE(DotShown());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MailBoxTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
