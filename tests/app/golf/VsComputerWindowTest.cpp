/*
 * Plays a short game against the computer in an offscreen window, frame by frame, and checks what
 * is scored and what is drawn. The fixture starts the game in a World that the window draws; the
 * test waits for the computer's drive, then plays the person's turn with pushed mouse events and
 * compares the board with the game's totals. The order matters, since each wait leaves the game in
 * the state the next step needs. Two smaller tests check the board's wording and the refusal of
 * bad course names without a window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/golf/GolfSceneStyle.h"
#include "app/golf/VsComputerBoard.h"
#include "app/golf/VsComputerGame.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/PngFile.h"
#include "game/core/AIGolfer.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "tests/common/MouseEvents.h"
#include "tests/common/SourceTree.h"

using namespace Engine;

namespace {

// GOLF_SCREENSHOT_DIR keeps the pictures for a person to look at (CI artifacts).
std::filesystem::path Keep(const char* name) {
    // Unset and empty both give an empty path, which callers take as "do not keep the picture".
    const char* dir = std::getenv("GOLF_SCREENSHOT_DIR");
    return dir && *dir ? std::filesystem::path(dir) / name : std::filesystem::path();
}

// Counts distinct colours on a grid of every sixth pixel each way, ignoring alpha. A 540x960
// picture gives 90 x 160 = 14400 samples, enough to tell a drawn scene from a blank one.
size_t Colours(const PngFile::Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 6)
        for (int x = 0; x < image.width; x += 6) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return colours.size();
}

struct VsComputerWindow : ::testing::Test {
    void SetUp() override {
        world.log.echoToStderr = false;
        ASSERT_TRUE(window.IsOpen()) << window.error();
        std::string error;
        VsComputerGame::Options options;
        // Two shots make the whole game one drive each, the computer's first, which is why the
        // test below reads Shots()[0] and then Shots()[1].
        options.shots = 2;
        game = VsComputerGame::Start(world, SourceContent(), options, error);
        ASSERT_TRUE(game) << error;
    }
    // The step is fixed at 1/60 s, so the default limit of 7200 frames is 120 s of game time,
    // however fast the machine runs.
    void Frame() { window.Frame(1.f / 60); }
    // Frames until `done` or a limit of virtual time; true when done.
    template <class F>
    bool FramesUntil(F done, int limit = 60 * 120) {
        // The condition is tried before each frame, so nothing moves once it holds; the check
        // after the loop counts the last frame too.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Null while there is no manager or no current golfer, so callers check before use.
    Vantor::Golfer* Current() {
        World::Scope scope(world);
        Vantor::GameManager* gm = game->Manager();
        return gm ? gm->CurrentGolfer() : nullptr;
    }

    // The order of these members matters: the window is built on the world, and destruction runs
    // backwards, so the game goes first and the world last.
    World world;
    GameWindow window{world, GolfSceneStyle::Make(),
                      GameWindow::Options{.width = 540,
                                          .height = 960,
                                          .offscreen = true,
                                          .spriteAtlas = GOLF_SPRITE_ATLAS}};
    std::unique_ptr<VsComputerGame> game;
};

// The computer opens the game and drives while the window is drawn; then the
// person's turn is played with the mouse, and the board ends on the result.
TEST_F(VsComputerWindow, TheComputerDrivesThenThePersonAndTheBoardShowsWhoDroveFurther) {
    // The computer's ball in the air, on the screen.
    ASSERT_TRUE(FramesUntil([&] {
        auto* computer = dynamic_cast<Vantor::AIGolfer*>(Current());
        // Height above 10 catches the ball in mid-flight, so the picture taken next shows it in
        // the air.
        return computer && computer->Ball && computer->Ball->transform().position().y > 10;
    })) << "the computer should drive";
    window.Render();
    EXPECT_EQ(window.sceneRenderer().drawn().count("ball"), 1u);
    EXPECT_EQ(window.sceneRenderer().drawn().at("ball"), 1);
    std::string error;
    std::filesystem::path file = Keep("vs-computer-drive.png");
    const bool keep = !file.empty();
    // Even when no picture is kept, one is written and read back, because the checks below work on
    // the file.
    if (!keep)
        file = std::filesystem::temp_directory_path() /
               ("vs-computer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ".png");
    ASSERT_TRUE(window.SaveScreenshot(file, &error)) << error;
    auto image = PngFile::Read(file, &error);
    // Removed before the assertion, so a failed read leaves no file behind.
    if (!keep) std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 540);
    EXPECT_GE(Colours(*image), 12u) << "the picture should not be blank";

    // Its drive rests and is scored; the board lists it.
    ASSERT_TRUE(FramesUntil([&] { return !game->Shots().empty(); }));
    const VsComputerGame::Shot first = game->Shots().front();
    EXPECT_TRUE(first.computer);
    EXPECT_FALSE(first.timeOut);
    EXPECT_GT(first.distance, 100.f);
    // The wait stops as soon as the shot is listed; this frame gives the board a chance to take it
    // in.
    Frame();
    VsComputerBoard* board = game->Board();
    ASSERT_NE(board, nullptr);
    // The board's line is expected to round, so 300.6 shows as 301, unlike the total below, which
    // cuts the fraction off.
    const std::string yards = std::to_string(static_cast<int>(std::lround(first.distance)));
    EXPECT_NE(board->computer->text.find(yards), std::string::npos) << board->computer->text;

    // The person's turn: a touch on the ball, a pull down, the release.
    ASSERT_TRUE(FramesUntil([&] {
        World::Scope scope(world);
        Vantor::Golfer* g = Current();
        // The null checks come before the uses they guard, and the mouse is left alone until the
        // input is usable.
        return g && !dynamic_cast<Vantor::AIGolfer*>(g) &&
               game->Manager()->GameState() == EGameState::Ready && g->InputEvent() &&
               g->InputEvent()->bUsable;
    })) << "the person's turn should come";
    const int x = 270, y = 960 - 350;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    Frame();
    // The pull moves 7 pixels a frame for 40 frames, from y 610 to 890, still inside the 960-pixel
    // window. The release is at the same last point, so it adds no movement.
    for (int i = 1; i <= 40; ++i) {
        PushMouse(SDL_MOUSEMOTION, x, y + 7 * i);
        Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, x, y + 280);
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return game->Ended(); })) << "the game should end";
    ASSERT_EQ(game->Shots().size(), 2u);
    const VsComputerGame::Shot second = game->Shots()[1];
    EXPECT_FALSE(second.computer);
    EXPECT_FALSE(second.timeOut) << "the pulled release should have driven";
    EXPECT_GT(second.distance, 100.f);
    Frame();
    // The totals are the game's own: only drives that end in the field count.
    World::Scope scope(world);
    Vantor::GameManager* gm = game->Manager();
    const int human = gm->GetOwnerGolfer()->TurnInfo().TotalDistance();
    const int computer = gm->GetOtherGolfer()->TurnInfo().TotalDistance();
    // With one drive each, the total is that drive cut to whole yards (312.7 gives 312), or 0 when
    // it did not score.
    EXPECT_EQ(human, second.Scored() ? static_cast<int>(second.distance) : 0);
    EXPECT_EQ(board->result->text, VsComputerBoard::Result(human, computer));
    window.Render();
    bool shown = false;
    std::string texts;
    for (const DrawItem& item : window.lastFrame().items) {
        // One match among the drawn items is enough; the other texts are gathered only for the
        // failure message.
        shown |= item.text == board->result->text;
        if (!item.text.empty()) texts += "[" + item.text + "]";
    }
    EXPECT_TRUE(shown) << "the result should be drawn: " << texts;
    if (std::filesystem::path end = Keep("vs-computer-result.png"); !end.empty()) {
        EXPECT_TRUE(window.SaveScreenshot(end, &error)) << error;
    }
}

TEST(VsComputerBoardText, TheResultNamesWhoDroveFurther) {
    struct Case {
        int human, computer;
        const char* text;
    };
    // The person's number comes first even when the computer wins.
    const Case cases[] = {
        {610, 590, "You drove further: 610 to 590 yd"},
        {590, 610, "The computer drove further: 590 to 610 yd"},
        {600, 600, "A draw: 600 to 600 yd"},
    };
    for (const Case& c : cases) EXPECT_EQ(VsComputerBoard::Result(c.human, c.computer), c.text);
    // Each entry is a distance, whether it counted, and optionally a time-out. The last argument
    // is the total: with 310 in and 540 out it stays 310, though both drives are listed.
    EXPECT_EQ(VsComputerBoard::Line("You", {{310, true}, {298, true}}, 608),
              "You  310 + 298  = 608 yd");
    EXPECT_EQ(VsComputerBoard::Line("You", {{310, true}, {540, false}}, 310),
              "You  310 + out 540  = 310 yd");
    EXPECT_EQ(VsComputerBoard::Line("You", {{310, true}, {0, false, true}}, 310),
              "You  310 + time-out  = 310 yd");
    EXPECT_EQ(VsComputerBoard::Line("Computer", {}, 0), "Computer  = 0 yd");
}

// A course that does not exist, a path that climbs out of the folder and an empty name must each
// give a null game and a message.
TEST(VsComputerStart, AnUnknownOrUnsafeCourseNameIsRefused) {
    World world;
    world.log.echoToStderr = false;
    for (const char* name : {"NoSuchCourse", "../../etc/passwd", ""}) {
        // Declared inside the loop, so a message from an earlier name cannot satisfy the check for
        // this one.
        std::string error;
        VsComputerGame::Options options;
        options.course = name;
        EXPECT_EQ(VsComputerGame::Start(world, SourceContent(), options, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
