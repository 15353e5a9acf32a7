/*
 * Shows the return-to-main popup in different game types, answers it with Yes, and checks what the
 * answer reaches: the match connection, the player's account, or a callback given by the tutorial.
 * Two recording fakes are installed in the world before the popup is built, and raw pointers to
 * them let the tests set the game type and read the calls afterwards. The popup, connection and
 * account stay the same throughout a test, so recorded state has to be reset between cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/MatchConnection.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/ReturnMainPopup.h"
#include "tests/common/RecordingMatchAccount.h"

namespace {

// A game of a given type whose leaving is recorded.
class Connection : public Vantor::MatchConnection {
public:
    EGameType type = EGameType::None;
    int disconnects = 0;
    EGameType GameType() const override { return type; }
    void Disconnect() override { ++disconnects; }
};

class ReturnMainPopupTest : public ::testing::Test {
protected:
    ReturnMainPopupTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        // The pointer is taken before the move, because afterwards the world owns the fake and the
        // local unique_ptr is empty. The account below is handled the same way.
        auto c = std::make_unique<Connection>();
        connection = c.get();
        Vantor::MatchConnection::Install(world, std::move(c));
        auto a = std::make_unique<RecordingMatchAccount>();
        account = a.get();
        MatchAccount::Install(world, std::move(a));
        world.CreateGameObject("GameManager")->AddComponent<Vantor::GameManager>();
        Engine::GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<Engine::Canvas>();
        // The assignment inside the argument keeps the built popup for the tests and registers it
        // in one go.
        canvas->AddComponent<Vantor::InterfaceManager>()->RegisterPopup(
            popup = ReturnMainPopup::Build(world, canvas));
        world.Step(1.f / 60.f);
    }
    void Yes() {
        // Invokes the click handlers directly, so the fixture needs no event system, raycaster or
        // pointer position.
        popup->gameObject().Find("Panel/Yes")->GetComponent<Engine::Button>()->onClick.Invoke();
    }

    Engine::World world;
    // Must stay below world: members are built in declaration order and destroyed in reverse, so
    // the scope never outlives the world it refers to.
    Engine::World::Scope scope{world};
    Connection* connection = nullptr;
    RecordingMatchAccount* account = nullptr;
    ReturnMainPopup* popup = nullptr;
};

TEST_F(ReturnMainPopupTest, LeavingAMatchCountsAsAQuitOnlyAgainstAnOpponent) {
    struct Case {
        EGameType type;
        bool quitCounts;
    };
    for (Case c : {Case{EGameType::AIPlay, true}, Case{EGameType::Multiplay, true},
                   Case{EGameType::Singleplay, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        connection->type = c.type;
        connection->disconnects = 0;
        // Without this the quit recorded for AIPlay would still be found in the Singleplay case,
        // which expects none.
        account->calls.clear();
        popup->Show(true);
        EXPECT_EQ(popup->GetMessage(), LanguageManager::Instance()->GetPopupText("RETURN_MAIN"));
        Yes();
        EXPECT_EQ(account->Called("ReportAchievement QuitGame 1"), c.quitCounts);
        // The quit is reported before the way back starts.
        ASSERT_FALSE(account->calls.empty());
        EXPECT_EQ(account->calls.back(), "SetPlayedGame");
        EXPECT_EQ(connection->disconnects, 1);
        EXPECT_FALSE(popup->IsDisplayed());
    }
}

TEST_F(ReturnMainPopupTest, TheTutorialDecidesWhatLeavingMeans) {
    connection->type = EGameType::Tutorial;
    int answers = 0;
    // This overload takes the answer as a callback: Yes runs it, and neither the connection nor
    // the account is touched.
    popup->Show([&] { ++answers; });
    EXPECT_TRUE(popup->IsDisplayed());
    EXPECT_EQ(popup->GetMessage(), LanguageManager::Instance()->GetPopupText("TUTORIAL_QUIT"));
    Yes();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(connection->disconnects, 0);
    EXPECT_TRUE(account->calls.empty());
    EXPECT_FALSE(popup->IsDisplayed());
    // The tutorial's answer stays for the scene: the match question keeps it.
    popup->Show(true);
    EXPECT_EQ(popup->GetMessage(), LanguageManager::Instance()->GetPopupText("RETURN_MAIN"));
    Yes();
    // Showing the match question passed no callback, yet the count goes from 1 to 2, so the one
    // given first is still run.
    EXPECT_EQ(answers, 2);
}

}  // namespace
