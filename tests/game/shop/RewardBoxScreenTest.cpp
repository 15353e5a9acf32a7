// The card reveal: the box drops, each tap opens one card (the last granted first) whose
// total counts up, the result list lays the cards out, and the last tap sends it away.
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/CardCellView.h"
#include "game/shop/CardList.h"
#include "tests/game/shop/ShopFixture.h"

namespace ShopTest {
namespace {

using Vantor::UI::EItemType;
using Vantor::UI::RewardBoxScreen;

class RewardBoxScreenTest : public ShopFixture {
protected:
    // Taps through the whole screen; the cards in the order they were shown, with the
    // closed-card count read at each.
    struct Run {
        std::vector<int> shown;
        std::vector<std::string> counts;
        int results = 0;
    };
    // `revealSeconds`: how long the result list is given to come up (default: half a second
    // a card).
    Run TapThrough(const std::vector<std::string>& ids, int boxType, float revealSeconds = -1) {
        Run run;
        cards->OnDrawScreen(ids, boxType, [&run] { ++run.results; });
        EXPECT_TRUE(cards->gameObject().activeSelf());
        StepSeconds(1.f);  // the box lands
        for (size_t i = 0; i < ids.size(); ++i) {
            cards->OnTap();
            StepSeconds(1.2f);  // opened, the card shown, its total counting
            run.shown.push_back(cards->ShownCard());
            run.counts.push_back(cards->cardAmountText->text);
        }
        EXPECT_EQ(cards->ClosedCards(), 0);
        cards->OnTap();  // the result list
        EXPECT_TRUE(cards->IsDrawResult());
        StepSeconds(revealSeconds >= 0 ? revealSeconds
                                       : 0.5f * static_cast<float>(ids.size()) + 0.2f);
        return run;
    }
    void Close() {
        cards->OnTap();
        StepSeconds(1.5f);
    }
    // The titles of a row's revealed places, left to right.
    std::vector<std::string> Row(int row) {
        CardCellView& view = *cards->resultCardList->listCellView[static_cast<size_t>(row)].Get();
        std::vector<std::pair<float, std::string>> placed;
        for (int i = 0; i < view.cellIndex; ++i) {
            const auto& place = view.arrCardInfo[static_cast<size_t>(i)];
            EXPECT_TRUE(place.revealed) << "row " << row << " place " << i;
            placed.emplace_back(
                place.cardCanvas->GetComponent<Engine::RectTransform>()->anchoredPosition().x,
                place.textItemTitle->text);
        }
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> titles;
        for (auto& [x, t] : placed) titles.push_back(t);
        return titles;
    }
    std::string Name(size_t card) { return cards->CardInfos()[card].itemName; }
};

TEST_P(RewardBoxScreenTest, ThreeCardsOpenLastFirstAndListInGrantOrder) {
    Start();
    const std::vector<std::string> ids = {"Bundle-0000900", "Bundle-0000200", "Bundle-0000400"};
    Run run = TapThrough(ids, 2);
    EXPECT_EQ(run.shown, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(run.counts, (std::vector<std::string>{"2", "1", "0"}));
    // What each card is.
    const auto& infos = cards->CardInfos();
    EXPECT_EQ(infos[0].type, EItemType::Coin);
    EXPECT_EQ(infos[0].amount, 2000);
    EXPECT_EQ(infos[0].maxCount, player->Coin);  // the bar counts up to the new balance
    EXPECT_EQ(infos[1].type, EItemType::Ball);
    EXPECT_EQ(infos[1].amount, 10);
    EXPECT_EQ(infos[2].type, EItemType::Driver);
    EXPECT_EQ(infos[2].amount, 20);
    EXPECT_EQ(infos[2].upgradeLevel, 1);
    EXPECT_EQ(infos[2].maxUpgradeLevel, 10);
    // Cards 1 and 2 in the last row, card 3 on the row above, the list shrunk.
    EXPECT_EQ(Row(1), (std::vector<std::string>{Name(0), Name(1)}));
    EXPECT_EQ(Row(0), (std::vector<std::string>{Name(2)}));
    EXPECT_FLOAT_EQ(cards->resultCardList->transform().localScale().x, 0.8f);
    EXPECT_EQ(run.results, 0);
    Close();
    EXPECT_EQ(run.results, 1);
    EXPECT_FALSE(cards->gameObject().activeSelf());
}

TEST_P(RewardBoxScreenTest, OneAndFiveCardsAreLaidOutByRows) {
    Start();
    Run one = TapThrough({"Bundle-0000901"}, 1);
    EXPECT_EQ(one.shown, std::vector<int>{0});
    EXPECT_EQ(Row(1), std::vector<std::string>{Name(0)});
    EXPECT_TRUE(Row(0).empty());
    Close();
    EXPECT_FALSE(cards->gameObject().activeSelf());

    const std::vector<std::string> five = {"Bundle-0000900", "Bundle-0000200", "Bundle-0000400",
                                           "Bundle-0000901", "Bundle-0000201"};
    Run run = TapThrough(five, 4);
    EXPECT_EQ(run.shown, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{Name(0), Name(1), Name(4)}));
    EXPECT_EQ(Row(0), (std::vector<std::string>{Name(2), Name(3)}));
    Close();
    EXPECT_FALSE(cards->gameObject().activeSelf());
}

// The first start's prize: more cards than the two rows hold. The result list shows every
// granted card, in grant order row by row, all of them on the screen above the box; the
// next grant of three is laid out on the two rows again.
TEST_P(RewardBoxScreenTest, ALargeGrantListsEveryCardInGrantOrder) {
    Start();
    ASSERT_TRUE(Step([&] { return !screens.cards.empty(); }));  // the tutorial box's reply
    const std::vector<std::string> ids = screens.cards;
    ASSERT_GT(ids.size(), 6u);
    // All of it up in the time six cards take.
    const Run run = TapThrough(ids, screens.cardBoxType, CardList::LongestReveal + 0.2f);
    EXPECT_EQ(run.shown.size(), ids.size());
    CardList& list = *cards->resultCardList.Get();
    std::vector<std::string> listed, granted;
    for (int row = 0; row < static_cast<int>(list.listCellView.size()); ++row) {
        const std::vector<std::string> titles = Row(row);
        EXPECT_LE(titles.size(), static_cast<size_t>(CardList::GridColumns));
        listed.insert(listed.end(), titles.begin(), titles.end());
    }
    for (size_t i = 0; i < ids.size(); ++i) granted.push_back(Name(i));
    EXPECT_EQ(listed, granted);
    const Engine::Rect screen = cards->GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect box =
        cards->arrBoxTr[static_cast<size_t>(screens.cardBoxType - 1)]->GetComponent<Engine::RectTransform>()->ScreenRect();
    float lastRowY = screen.max().y;
    for (const auto& row : list.listCellView)
        for (int i = 0; i < row->cellIndex; ++i) {
            const Engine::Rect card =
                row->arrCardInfo[static_cast<size_t>(i)].cardCanvas->GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_GE(card.x, screen.x);
            EXPECT_LE(card.max().x, screen.max().x);
            EXPECT_LE(card.max().y, screen.max().y);
            EXPECT_GE(card.y, box.max().y) << "a card under the box";
            EXPECT_LT(card.center().y, lastRowY + 1) << "the rows run top to bottom";
            if (i + 1 == row->cellIndex) lastRowY = card.center().y;
        }
    Close();
    EXPECT_FALSE(cards->gameObject().activeSelf());

    const Run three = TapThrough({"Bundle-0000900", "Bundle-0000200", "Bundle-0000400"}, 1);
    ASSERT_EQ(list.listCellView.size(), 2u);
    EXPECT_EQ(Row(1), (std::vector<std::string>{Name(0), Name(1)}));
    EXPECT_EQ(Row(0), (std::vector<std::string>{Name(2)}));
    EXPECT_FLOAT_EQ(list.transform().localScale().x, 0.8f);
}

// As the screen leaves, its box fades with the dark room it stands in: never more opaque
// than the room, gone once the room is; the next box comes back whole.
TEST_P(RewardBoxScreenTest, TheBoxFadesOutWithTheBackground) {
    Start();
    const Run run = TapThrough({"Bundle-0000900"}, 2);  // kept: its result action counts in it
    Engine::GameObject& box = *cards->arrBoxTr[1].Get();
    ASSERT_TRUE(box.activeInHierarchy());
    cards->OnTap();  // closes
    bool faded = false;
    for (int frame = 0; cards->gameObject().activeSelf() && frame < 180; ++frame) {
        StepSeconds(1.f / 60);
        const float room = cards->backGroundImage->gameObject().activeInHierarchy()
                               ? cards->backGroundImage->color.a
                               : 0.f;
        if (!box.activeInHierarchy()) continue;
        const float shown = Engine::CanvasGroup::AlphaFor(box);
        EXPECT_LE(shown, room + 0.02f) << "frame " << frame;
        faded = faded || shown < 0.5f;
    }
    EXPECT_TRUE(faded);
    EXPECT_FALSE(cards->gameObject().activeSelf());
    EXPECT_EQ(run.results, 1);
    cards->OnDrawScreen({"Bundle-0000900"}, 2, nullptr);
    StepSeconds(1.f);
    EXPECT_TRUE(box.activeInHierarchy());
    EXPECT_FLOAT_EQ(Engine::CanvasGroup::AlphaFor(box), 1.f);
}

TEST_P(RewardBoxScreenTest, ATapDuringACountUpEndsItAndOpensTheNextCard) {
    Start();
    cards->OnDrawScreen({"Bundle-0000900", "Bundle-0000901"}, 3, nullptr);
    StepSeconds(1.f);
    cards->OnTap();
    ASSERT_TRUE(Step([&] { return cards->IsCountingUp(); }));
    StepSeconds(0.3f);
    const int balance = cards->CardInfos()[1].maxCount;
    EXPECT_NE(cards->countbarAmountText->text, std::to_string(balance));
    cards->OnTap();
    EXPECT_FALSE(cards->IsCountingUp());
    EXPECT_EQ(cards->ClosedCards(), 1);
    StepSeconds(0.8f);
    EXPECT_EQ(cards->ShownCard(), 0);
    // The count-up ends on the player's balance, not on the bundle's amount.
    StepSeconds(1.2f);
    EXPECT_EQ(cards->countbarAmountText->text, std::to_string(cards->CardInfos()[0].maxCount));
    EXPECT_EQ(cards->itemAmountText->text, "X2000");
}

// The red count of closed cards shrinks away as the screen closes and stays away until the
// screen is gone (it is not drawn over what the screen uncovers); the next box shows it again.
TEST_P(RewardBoxScreenTest, TheClosedCardCountStaysAwayWhileTheScreenLeaves) {
    Start();
    const Run run = TapThrough({"Bundle-0000900"}, 1);  // kept: its result action counts in it
    Engine::GameObject& count = *cards->cardAmountRectTr.Get();
    cards->OnTap();  // closes
    StepSeconds(0.25f);
    for (int frame = 0; cards->gameObject().activeSelf() && frame < 120; ++frame) {
        ASSERT_LT(count.transform().localScale().x, 0.01f) << "frame " << frame;
        StepSeconds(1.f / 60);
    }
    EXPECT_FALSE(cards->gameObject().activeSelf());
    EXPECT_EQ(run.results, 1);
    cards->OnDrawScreen({"Bundle-0000900", "Bundle-0000200"}, 1, [] {});
    EXPECT_FLOAT_EQ(count.transform().localScale().x, 1.f);
    EXPECT_EQ(cards->cardAmountText->text, "2");
}

TEST_P(RewardBoxScreenTest, AnEmptyGrantShowsAnEmptyListThenCloses) {
    Start();
    int results = 0;
    cards->OnDrawScreen({}, 1, [&] { ++results; });
    StepSeconds(1.f);
    cards->OnTap();
    EXPECT_TRUE(cards->IsDrawResult());
    EXPECT_TRUE(Row(0).empty());
    EXPECT_TRUE(Row(1).empty());
    Close();
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(cards->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(InProcess, RewardBoxScreenTest,
                         testing::Values(BackendPaths::Path::InProcess), BackendPaths::PathName);

}  // namespace
}  // namespace ShopTest
