#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/scenes/AccountSetup.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/core/MatchMakingAccount.h"
#include "game/core/BalloonControl.h"
#include "game/core/GameManager.h"
#include "game/core/GoalArea.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/MapUIData.h"
#include "game/core/TurnInfo.h"
#include "game/modes/MovingBalloonMode.h"
#include "game/modes/SingleplayMode.h"
#include "game/modes/TutorialController.h"
#include "game/core/CameraController.h"
#include "game/core/TutorialGolfer.h"
#include "game/ui/UIBallList.h"
#include "game/net/NetworkManager.h"
#include "game/core/ContentRoot.h"
#include "game/scenes/ChallengeScenes.h"
#include "game/scenes/MainScene.h"
#include "game/shop/MapUIView.h"
#include "game/shop/UIHome.h"
#include "game/shop/ShotOutResultPopup.h"
#include "game/shop/SingleEndPopup.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIRuleContextPopup.h"
#include "tests/common/RecordingMatchAccount.h"
#include "tests/common/RecordingSingleplayAccount.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

using namespace Vantor;
using Engine::World;

namespace {

// The ball's collider, as the props' triggers meet it.
Engine::Collider& BallCollider(Golfer* g) {
    return *g->Ball->GetComponent<Engine::Collider>();
}

// A device with the challenge scenes of the game's content and accounts that record what
// the challenges ask.
struct ChallengeGame : ::testing::Test {
    World world{World::Options{.name = "challenge", .seed = 5}};
    World::Scope scope{world};
    RecordingSingleplayAccount* account = nullptr;
    RecordingMatchAccount* match = nullptr;

    void SetUp() override {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        InstallAccounts();
        std::string error;
        ASSERT_TRUE(ChallengeScenes::Register(world, SourceContent(), error)) << error;
    }

    virtual void InstallAccounts() {
        // The account mirror first: it installs its own answers, which the recorders replace.
        PlayerData::Instance();
        auto a = std::make_unique<RecordingSingleplayAccount>();
        account = a.get();
        SingleplayAccount::Install(world, std::move(a));
        auto m = std::make_unique<RecordingMatchAccount>();
        match = m.get();
        MatchAccount::Install(world, std::move(m));
    }

    GameManager* Manager() { return world.FindObjectOfType<GameManager>(true); }
    EGameState State() {
        GameManager* gm = Manager();
        return gm ? gm->GameState() : EGameState::None;
    }
    SingleplayMode* RunningMode() { return dynamic_cast<SingleplayMode*>(GameManager::GameMode()); }
    Golfer* Own() { return Manager() ? Manager()->CurrentGolfer() : nullptr; }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return world.RunUntil(done, seconds, 0.02f);
    }
    template <class T>
    T* Popup(const char* id) {
        auto* im = InterfaceManager::Instance();
        return im ? im->GetPopupComponent<T>(id) : nullptr;
    }

    // Starts a challenge as its home card does and waits for the first shot; the rule
    // popup of the first play is started by hand.
    void Start(const std::string& map) {
        MapUIData row;
        row.gameType = EGameType::Singleplay;
        row.modeType = EModeType::Singleplay;
        row.enterSceneName = ChallengeScenes::SceneName(map);
        row.enterTeeName = map;
        std::string error;
        ASSERT_TRUE(ChallengeScenes::StartSinglePlay(world, row, error)) << error;
        auto rules = [&] { return Popup<UI::UIRuleContextPopup>("shotout"); };
        ASSERT_TRUE(RunUntil(
            [&] { return State() == EGameState::Ready || (rules() && rules()->IsDisplayed()); },
            30.f));
        if (State() != EGameState::Ready) {
            // The turn's clock waits for the rules to be read.
            const float timer = Manager()->Timer();
            Run(2.f);
            ASSERT_NE(State(), EGameState::Ready);
            ASSERT_EQ(Manager()->Timer(), timer);
            rules()->OnStartButtonClick();
            ASSERT_EQ(State(), EGameState::Ready);
        }
        ASSERT_NE(RunningMode(), nullptr);
    }

    // A scripted drive of the current golfer: straight down the course, or out to the side.
    bool Drive(float forward, float side = 0.5f, float up = 20.f) {
        Golfer* g = Own();
        if (!g || !g->Ball) return false;
        ShootingInfoSnapshot s;
        s.flightType = EBallFlightType::Fade;
        s.velocityX = side;
        s.velocityY = up;
        s.velocityZ = forward;
        g->Ball->scriptedShot = s;
        g->InputEvent()->pullingPower = {0, 0, 0.8f};
        g->StartShooting();
        return State() == EGameState::Shooting;
    }
    void Run(float seconds) { world.RunUntil([] { return false; }, seconds, 0.02f); }
    // Waits until the next shot may be played, or the game has ended.
    bool NextTurn() {
        return RunUntil([&] { return State() == EGameState::Ready || State() == EGameState::End; },
                        60.f);
    }
};

TEST_F(ChallengeGame, AWarmUpCountsItsFieldInShotsAndAsksForTheirCoinsAfterTheLock) {
    Start("EasyWarmUp");
    const float drives[][2] = {{40, 0.5f}, {40, 60}, {38, -0.5f}, {42, 0}};
    for (const auto& d : drives) {
        ASSERT_TRUE(Drive(d[0], d[1]));
        ASSERT_TRUE(NextTurn());
    }
    EXPECT_EQ(State(), EGameState::End);
    ASSERT_NE(Own(), nullptr);
    EXPECT_EQ(Own()->TurnInfo().IsFields, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(account->calls, (std::vector<std::string>{"coin EasyWarmUp -1", "coin EasyWarmUp 3"}));
    EXPECT_TRUE(match->Called("ReportAchievement EasyWarmUp 100"));

    // The coins arrive: after the replay the end popup counts them up from 0.
    ASSERT_EQ(account->coinReplies.size(), 1u);
    account->coinReplies[0]("ok", 35);
    auto* end = Popup<UI::SingleEndPopup>("singleEnd");
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(RunUntil([&] { return end->IsDisplayed(); }, 30.f));
    EXPECT_TRUE(end->showAdButtonObj->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return end->GetMessage() != "0"; }, 1.f));
    EXPECT_LT(std::stoi(end->GetMessage()), 35);
    ASSERT_TRUE(RunUntil([&] { return !end->isUpdateRewardCoin; }, 1.5f));
    EXPECT_EQ(end->GetMessage(), "35");

    // Another play is ready at once: the rules were shown on the first.
    end->OnRestartButtonClick();
    ASSERT_TRUE(RunUntil([&] { return State() == EGameState::Ready; }, 30.f));
    EXPECT_FALSE(Popup<UI::UIRuleContextPopup>("shotout")->IsDisplayed());
    EXPECT_EQ(RunningMode()->showAdVideoCount, 2);
    EXPECT_TRUE(Own()->TurnInfo().IsFields.empty());
}

TEST_F(ChallengeGame, ABalloonHitEndsTheTurnTwoAndAHalfSecondsLaterAndTheBallsRestIsNotCountedAgain) {
    Start("MovingBalloon");
    auto* balloon = world.FindObjectOfType<BalloonControl>();
    ASSERT_NE(balloon, nullptr);
    // A long high drive that is still flying when the hit's turn ends.
    ASSERT_TRUE(Drive(30, 0.5f, 50));
    Run(0.4f);
    ASSERT_EQ(State(), EGameState::Shooting);
    const float hit = world.time.time;
    balloon->OnTriggerEnter(BallCollider(Own()));
    EXPECT_FALSE(balloon->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !Own()->TurnInfo().IsFields.empty(); }, 5.f));
    EXPECT_NEAR(world.time.time - hit, MovingBalloonMode::HitTurnEndSeconds, 0.05f);
    EXPECT_EQ(Manager()->RoundCount(), 1);
    ASSERT_TRUE(NextTurn());
    // The ball's rest came too, and counted nothing.
    EXPECT_EQ(Own()->TurnInfo().IsFields, (std::vector<bool>{true}));
    EXPECT_EQ(Manager()->RoundCount(), 1);
    EXPECT_TRUE(balloon->gameObject().activeSelf()) << "shown again on a new path";

    // Three misses end the game: one success asked for after the lock.
    for (int shot = 2; shot <= 4; ++shot) {
        ASSERT_TRUE(Drive(40));
        ASSERT_TRUE(NextTurn());
    }
    EXPECT_EQ(State(), EGameState::End);
    EXPECT_EQ(account->calls,
              (std::vector<std::string>{"box MovingBalloonBox -1", "box MovingBalloonBox 1"}));
    // One success is short of the challenge's achievement.
    EXPECT_FALSE(match->Called("ReportAchievement MovingBalloon 100"));
}

TEST_F(ChallengeGame, ADesertBallCountsOnlyWhenItRestsInsideTheGoalArea) {
    Start("DesertHighway");
    auto* goal = world.FindObjectOfType<GoalArea>();
    ASSERT_NE(goal, nullptr);
    // In and out again before it stops: a miss. In and staying: a success.
    for (bool staysIn : {false, true}) {
        SCOPED_TRACE(staysIn);
        ASSERT_TRUE(Drive(40));
        goal->OnTriggerEnter(BallCollider(Own()));
        if (!staysIn) goal->OnTriggerExit(BallCollider(Own()));
        ASSERT_TRUE(NextTurn());
        EXPECT_EQ(Own()->TurnInfo().IsFields.back(), staysIn);
    }
    // The measured distance counts whatever the surface.
    EXPECT_GT(Own()->TurnInfo().totalDistance, 0);
}

TEST_F(ChallengeGame, TheRewardRepliesDecideWhereTheBoxChallengeGoes) {
    struct Case {
        const char* name;
        const char* result;  // none: no reply comes
        int playsBefore;     // the mode's plays in a row when this one started
        const char* error;   // the error box's message, if any
        bool resultPopup;    // else back to the main scene
    };
    const Case cases[] = {
        {"granted, plays left", "ok", 0, nullptr, true},
        {"granted, the fourth play", "ok", 3, nullptr, false},
        {"refused", "nope", 0, "Sorry...\n Reward Failed", true},
        {"abnormal", "errortime", 0, "Your abnormal game play. Return to main scene", false},
        {"no reply", nullptr, 0, "Reward Failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account->calls.clear();
        account->boxReplies.clear();
        Start("CrossTheRiver");
        SingleplayMode* mode = RunningMode();
        mode->showAdVideoCount += c.playsBefore;
        for (int shot = 1; shot <= 4; ++shot) {
            ASSERT_TRUE(Drive(40));
            ASSERT_TRUE(NextTurn());
        }
        ASSERT_EQ(State(), EGameState::End);
        ASSERT_EQ(account->boxReplies.size(), 1u);
        if (c.result) account->boxReplies[0](c.result, {});
        auto* error = Popup<UI::ErrorPopup>("errorPopup");
        if (c.error) {
            ASSERT_TRUE(RunUntil([&] { return error->IsDisplayed(); }, 10.f));
            EXPECT_EQ(error->GetMessage(), c.error);
            error->OnConfirmButtonClick();
        }
        auto* result = Popup<UI::ShotOutResultPopup>("shotOutResult");
        const bool main = RunUntil(
            [&] { return world.sceneManager().GetActiveScene().name() == NetworkManager::MainSceneName; },
            c.resultPopup ? 5.f : 30.f);
        if (c.resultPopup) {
            EXPECT_FALSE(main);
            ASSERT_NE(result, nullptr);
            EXPECT_TRUE(result->IsDisplayed());
            EXPECT_EQ(result->teeName, "CrossTheRiver");
            result->OnExitButtonClick();
            ASSERT_TRUE(RunUntil(
                [&] {
                    return world.sceneManager().GetActiveScene().name() == NetworkManager::MainSceneName;
                },
                10.f));
        } else {
            EXPECT_TRUE(main);
        }
        ASSERT_TRUE(RunUntil([&] { return NetworkManager::Instance()->NetworkState() == ENetworkState::None; }, 5.f));
    }
}

// A challenge against the embedded back-end, signed in as a guest: the server locks the
// challenge and grants the box of the play's successes.
struct ChallengeWithAccount : ChallengeGame {
    std::unique_ptr<BackendConnection> backend;
    void InstallAccounts() override {
        std::string error;
        backend = AccountSetup::Start(world, SourceContent(), error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        if (PlayerData* p = PlayerData::InstanceOrNull()) p->backend.reset();
    }
};

TEST_F(ChallengeWithAccount, TheServerLocksTheChallengeAndGrantsTheBoxOfItsSuccesses) {
    PlayerData* player = PlayerData::Instance();
    ASSERT_TRUE(player->IsDesertHighwayBox());
    Start("DesertHighway");
    auto* goal = world.FindObjectOfType<GoalArea>();
    ASSERT_NE(goal, nullptr);
    for (int shot = 0; shot < 4; ++shot) {
        ASSERT_TRUE(Drive(40));
        if (shot % 2 == 0) goal->OnTriggerEnter(BallCollider(Own()));
        ASSERT_TRUE(NextTurn());
    }
    ASSERT_EQ(State(), EGameState::End);
    SingleplayMode* mode = RunningMode();
    ASSERT_TRUE(RunUntil([&] { return mode->isReciveRewardComplete; }, 30.f));
    EXPECT_FALSE(mode->listRewardItem.empty());
    // Locked from now on, as the home card and the result popup count down to.
    EXPECT_FALSE(player->IsDesertHighwayBox());
    EXPECT_GT(player->GetDesertHighwayBoxUpdateTime(), player->GetDateTime());
    auto* cards = InterfaceManager::Instance()->GetUIComponent<UI::RewardBoxScreen>("rewardBox");
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(RunUntil([&] { return cards->gameObject().activeInHierarchy(); }, 30.f));
    EXPECT_EQ(cards->CardInfos().size(), mode->listRewardItem.size());

    // The result popup's try again, after its video: the locked challenge's next play is
    // rewarded too.
    auto* result = InterfaceManager::Instance()->GetPopupComponent<UI::ShotOutResultPopup>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (cards->gameObject().activeInHierarchy()) cards->OnTap();
            return result->IsDisplayed();
        },
        60.f));
    result->OnShowVideoADComplete(true);
    ASSERT_TRUE(RunUntil([&] { return State() == EGameState::Ready; }, 30.f));
    EXPECT_FALSE(mode->isReciveRewardComplete);
    for (int shot = 0; shot < 4; ++shot) {
        ASSERT_TRUE(Drive(40));
        if (shot == 0) goal->OnTriggerEnter(BallCollider(Own()));
        ASSERT_TRUE(NextTurn());
    }
    ASSERT_EQ(State(), EGameState::End);
    ASSERT_TRUE(RunUntil([&] { return mode->isReciveRewardComplete; }, 30.f));
    EXPECT_FALSE(mode->listRewardItem.empty());
}

// The tutorial as a first start plays it, driven by touches, camera swings and drives.
struct Tutorial : ChallengeGame {
    TutorialController* c = nullptr;
    using Step = TutorialController::EStep;

    void StartTutorial() {
        std::string error;
        ASSERT_TRUE(ChallengeScenes::StartTutorial(world, error)) << error;
        ASSERT_TRUE(RunUntil(
            [&] {
                c = world.FindObjectOfType<TutorialController>();
                return c && c->currentStep == Step::Step1;
            },
            30.f));
    }
    // A touch on the touch area, once the bubble's opening has let touches through.
    void Touch() {
        Run(0.35f);
        c->OnTouch();
    }
    // After its opening.
    bool BubbleShown(int index) {
        Run(0.35f);
        Engine::GameObject* b = c->listScriptes[static_cast<size_t>(index)].Get();
        return b->activeSelf() && b->transform().localScale().x > 0;
    }
    void Swing(float yaw) {
        Engine::Transform& t = c->cameraCtrl->transform();
        const Engine::Vector3 e = t.eulerAngles();
        t.SetEulerAngles({e.x, yaw, e.z});
    }
    bool InMain() {
        return world.sceneManager().GetActiveScene().name() == NetworkManager::MainSceneName;
    }
    bool Controllable() { return Own() && Own()->InputEvent()->bUsable; }
    TutorialGolfer* Golfer() { return dynamic_cast<TutorialGolfer*>(Own()); }
};

TEST_F(Tutorial, EveryStepInTurnEndsInTheMainSceneWithTheTutorialComplete) {
    StartTutorial();
    ASSERT_NE(Golfer(), nullptr);
    EXPECT_TRUE(BubbleShown(0));
    EXPECT_FALSE(Controllable());

    // Two bubbles, then the aim: touches no longer move the script on.
    Touch();
    EXPECT_EQ(c->currentStep, Step::Step2);
    EXPECT_TRUE(BubbleShown(1));
    EXPECT_FALSE(BubbleShown(0));
    Touch();
    EXPECT_TRUE(Controllable());
    EXPECT_TRUE(TutorialController::IsShown(c->animSwipeFinger));
    Touch();
    EXPECT_EQ(c->currentStep, Step::Step2);

    // Swung one way only: the hint asks for the other.
    Swing(12);
    Run(0.5f);
    EXPECT_EQ(c->currentStep, Step::Step2);
    EXPECT_TRUE(c->IsHintShown());
    EXPECT_EQ(c->HintText(), "Drag to the opposite side");
    Swing(-12);
    ASSERT_TRUE(RunUntil([&] { return c->currentStep == Step::Step3; }, 2.f));
    EXPECT_FALSE(Controllable());
    EXPECT_FALSE(TutorialController::IsShown(c->animSwipeFinger));

    // Pull and release: a shot out of bounds repeats the step with its hint.
    Touch();
    EXPECT_EQ(c->currentStep, Step::Step4);
    EXPECT_TRUE(Golfer()->IsUsableBall);
    EXPECT_EQ(State(), EGameState::Ready);
    Run(0.1f);
    EXPECT_EQ(c->HintText(), "Pull down the ball and set the power.");
    ASSERT_TRUE(Drive(40, 60));
    ASSERT_TRUE(NextTurn());
    Run(0.1f);
    EXPECT_EQ(c->currentStep, Step::Step4);
    EXPECT_EQ(c->HintText(), "Please hit it on the fairway");
    ASSERT_TRUE(Drive(40));
    ASSERT_TRUE(RunUntil([&] { return c->currentStep == Step::Step5; }, 30.f));
    EXPECT_TRUE(BubbleShown(4));
    EXPECT_FALSE(Golfer()->IsUsePulling);

    // The special ball: no pulling until it is chosen, none again with the default ball.
    Touch();
    EXPECT_EQ(c->currentStep, Step::Step6);
    Run(0.1f);
    EXPECT_FALSE(Golfer()->IsUsePulling);
    EXPECT_TRUE(TutorialController::IsShown(c->animBallButtonFinger));
    c->ballList->Show();
    Run(0.1f);
    EXPECT_EQ(c->HintText(), "Select a FOCUS ball");
    c->ballList->SetSelectedBallCard(c->listItemId[1]);
    Run(0.1f);
    EXPECT_TRUE(Golfer()->IsUsePulling);
    EXPECT_EQ(c->HintText(), "Hit the ball");
    c->ballList->Show();
    c->ballList->SetSelectedBallCard(c->listItemId[0]);
    Run(0.1f);
    EXPECT_FALSE(Golfer()->IsUsePulling);
    c->ballList->Show();
    c->ballList->SetSelectedBallCard(c->listItemId[1]);
    Run(0.1f);
    ASSERT_TRUE(Drive(40));
    ASSERT_TRUE(RunUntil([&] { return c->currentStep == Step::Step7; }, 30.f));
    EXPECT_TRUE(BubbleShown(6));
    EXPECT_EQ(c->lastScriptText->text, "Great job! Here is a reward box to get you started.");

    EXPECT_FALSE(account->tutorialComplete);
    Touch();
    EXPECT_TRUE(account->tutorialComplete);
    ASSERT_TRUE(RunUntil([&] { return InMain(); }, 10.f));
}

// The frame that loads the course is the first one drawn with it: its result screen,
// built shown, is already hidden by then and the tutorial's skip button up.
TEST_F(Tutorial, TheFirstDrawnFrameOfItsCourseShowsTheTutorialAndNoResultScreen) {
    std::string error;
    ASSERT_TRUE(ChallengeScenes::StartTutorial(world, error)) << error;
    const std::string course = ChallengeScenes::SceneName("EasyWarmUp");
    for (int frame = 0; frame < 500 && world.sceneManager().GetActiveScene().name() != course; ++frame)
        world.Step(0.02f);
    ASSERT_EQ(world.sceneManager().GetActiveScene().name(), course);
    auto* im = InterfaceManager::Instance();
    ASSERT_NE(im, nullptr);
    UI::UIBase* result = im->GetUI("reward");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->gameObject().activeInHierarchy());
    c = world.FindObjectOfType<TutorialController>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(TutorialController::IsShown(c->skipButtonObj));
}

TEST_F(Tutorial, LeavingByTheBackKeyCountsAsFinishingAndATakenBoxChangesTheLastWords) {
    account->tutorialBox = false;
    StartTutorial();
    world.GetSystem<Engine::Input>().PressBackKey();
    Run(0.1f);
    auto* question = InterfaceManager::Instance()->GetPopup("returnMain");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->IsDisplayed());
    ASSERT_TRUE(question->messageText);
    EXPECT_EQ(question->messageText->text, "Skip the Tutorial?");
    // The last bubble, had it been reached.
    c->OnStep7();
    EXPECT_EQ(c->lastScriptText->text, "Now you're ready to go!");
    dynamic_cast<ReturnMainPopup*>(question)->OnReturnMain();  // its yes button
    EXPECT_TRUE(account->tutorialComplete);
    ASSERT_TRUE(RunUntil([&] { return InMain(); }, 10.f));
}

// From the home tab's challenge card into the challenge, another try after a video from
// its result popup, and back to the home tab.
TEST(ChallengeFromHome, ACardStartsItsChallengeAndItsResultPopupRestartsOrLeadsBack) {
    const std::filesystem::path folder = MakeTempFolder();
    World world(World::Options{"device", folder.string()});
    World::Scope scope(world);
    world.log.echoToStderr = false;
    world.log.StartCapture();
    LanguageManager::Instance()->Setup(SystemLanguage::English);
    ContentRoot::Set(world, SourceContent());
    PlayerData::Instance();
    auto recorder = std::make_unique<RecordingSingleplayAccount>();
    RecordingSingleplayAccount* account = recorder.get();
    SingleplayAccount::Install(world, std::move(recorder));
    std::string error;
    ASSERT_TRUE(ChallengeScenes::Register(world, SourceContent(), error)) << error;
    MainScene::Register(world, MainScene::Options{});
    // No back-end here: the search's maintenance check passes at once.
    MatchMakingAccount::Install(world, std::make_unique<MatchMakingAccount>());
    world.sceneManager().LoadScene(NetworkManager::MainSceneName);
    auto run = [&](const std::function<bool()>& done, float seconds) {
        return world.RunUntil(done, seconds, 1.f / 60.f);
    };
    auto scene = [&] { return world.sceneManager().GetActiveScene().name(); };
    auto state = [] {
        return GameManager::Instance() ? GameManager::Instance()->GameState() : EGameState::None;
    };
    run([] { return false; }, 0.1f);
    auto* home = InterfaceManager::Instance()->GetUIComponent<UI::UIHome>("home");
    ASSERT_NE(home, nullptr);
    ASSERT_GE(home->singleUIViews.size(), 2u);
    home->singleUIViews[1]->OnClick();  // the moving balloon
    auto rules = [&] { return InterfaceManager::Instance()->GetPopupComponent<UI::UIRuleContextPopup>("shotout"); };
    ASSERT_TRUE(run([&] { return scene() == "MovingBalloon_00" && rules() && rules()->IsDisplayed(); }, 30.f));
    EXPECT_EQ(rules()->GetMessage(), "Hit the balloon!");
    rules()->OnStartButtonClick();

    // Four shots run out of time: a game without a success.
    auto playOut = [&] {
        for (int shot = 0; shot < 4; ++shot) {
            ASSERT_TRUE(run([&] { return state() == EGameState::Ready; }, 10.f));
            // As the turn timer ends a turn.
            GameManager::Instance()->SetGameState(EGameState::TimesUp);
            GameManager::Instance()->OnTimeOut();
        }
        ASSERT_TRUE(run([&] { return state() == EGameState::End && !account->boxReplies.empty(); }, 10.f));
        account->boxReplies.back()("ok", {});
    };
    playOut();
    auto result = [] { return InterfaceManager::Instance()->GetPopupComponent<UI::ShotOutResultPopup>("shotOutResult"); };
    ASSERT_TRUE(run([&] { return result() && result()->IsDisplayed(); }, 10.f));
    result()->OnTryAgainButtonClick();
    ASSERT_TRUE(run([&] { return state() == EGameState::Ready; }, 30.f));
    EXPECT_EQ(scene(), "MovingBalloon_00");
    EXPECT_FALSE(rules()->IsDisplayed());

    playOut();
    ASSERT_TRUE(run([&] { return result() && result()->IsDisplayed(); }, 10.f));
    EXPECT_EQ(std::count(account->calls.begin(), account->calls.end(), "box MovingBalloonBox 0"), 2);
    result()->OnExitButtonClick();
    ASSERT_TRUE(run([&] { return scene() == NetworkManager::MainSceneName; }, 10.f));
}

}  // namespace
