// The game in its real window on an X server of its own (Xvfb), driven by real X input
// events (xdotool) and photographed with the X server's own tool (xwd), the way a player
// meets it: a first start's tutorial, skipped; the guest sign-in, the tutorial's prize box
// and the first day's reward; the menu; a game against the computer played by pulled drives
// to its result and back to the menu; then a later start that signs in silently. The
// pictures are kept under the build folder. Bounded: every step has a time limit and every
// process started here is ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/window/PngFile.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

namespace {

using Engine::PngFile;

// The window's size: the reference portrait screen at a third.
constexpr int kWidth = 360, kHeight = 640;

uint32_t BigEndian(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// An X window dump (xwd's format: a header of big-endian words, the colour map, then
// the rows) of a true- or direct-colour screen as an RGBA picture; nothing for anything else.
std::optional<PngFile::Image> ReadXwd(const std::string& d) {
    if (d.size() < 100) return std::nullopt;
    const uint32_t headerSize = BigEndian(d, 0), width = BigEndian(d, 16),
                   height = BigEndian(d, 20), byteOrder = BigEndian(d, 28),
                   bitsPerPixel = BigEndian(d, 44), bytesPerLine = BigEndian(d, 48),
                   visualClass = BigEndian(d, 52), colours = BigEndian(d, 76);
    const uint32_t bytes = bitsPerPixel / 8;
    const size_t pixels = headerSize + size_t{colours} * 12;
    if ((visualClass != 4 && visualClass != 5) /* TrueColor, DirectColor */ || (bytes != 3 && bytes != 4) || width == 0 ||
        width > 8192 || height > 8192 || bytesPerLine < width * bytes ||
        d.size() < pixels + size_t{bytesPerLine} * height)
        return std::nullopt;
    PngFile::Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.rgba.reserve(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const char* p = d.data() + pixels + size_t{y} * bytesPerLine + size_t{x} * bytes;
            // Least significant byte first: blue, green, red.
            const int b = byteOrder == 0 ? 0 : static_cast<int>(bytes) - 1;
            const int step = byteOrder == 0 ? 1 : -1;
            for (int c : {2, 1, 0}) image.rgba.push_back(static_cast<uint8_t>(p[b + step * c]));
            image.rgba.push_back(255);
        }
    return image;
}

struct Rgb {
    int r, g, b;
};
Rgb At(const PngFile::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}
// The share of the picture's pixels in a band of rows that `is` picks.
double Share(const PngFile::Image& image, int top, int bottom,
             const std::function<bool(Rgb)>& is) {
    int n = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x, ++all) n += is(At(image, x, y));
    return all ? double(n) / all : 0;
}
size_t Colours(const PngFile::Image& image) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < image.rgba.size() && seen.size() < 64; i += 4 * 7)
        seen.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    return seen.size();
}
bool Blue(Rgb c) { return c.b > 180 && c.b > c.r + 80; }
bool Light(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
bool Green(Rgb c) { return c.g > c.r + 20 && c.g > c.b + 20; }
// The dark navy of the menu's bars and of the prize box's room.
bool Navy(Rgb c) { return c.r < 60 && c.b > c.r + 30 && c.b < 140; }
bool Yellow(Rgb c) { return c.r > 230 && c.g > 180 && c.b < 110; }
// The share of the pixels of a rectangle that `is` picks.
double ShareIn(const PngFile::Image& image, int left, int top, int right, int bottom,
               const std::function<bool(Rgb)>& is) {
    int n = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++all) n += is(At(image, x, y));
    return all ? double(n) / all : 0;
}

// The prize box on its navy room, its yellow ribbon at the bottom.
bool IsPrizeBox(const PngFile::Image& i) {
    return Navy(At(i, 30, 30)) && Yellow(At(i, 180, 539));
}
// One of its cards: the white card with the item's name and count below it.
bool IsPrizeCard(const PngFile::Image& i) {
    return IsPrizeBox(i) && Light(At(i, 180, 106)) && Light(At(i, 40, 330));
}
// The main menu: the top bar, the blue 1 VS 1 button, the navy tab bar with the home
// tab picked.
bool IsMenu(const PngFile::Image& i) {
    return Light(At(i, 30, 30)) && Blue(At(i, 180, 208)) && Navy(At(i, 20, 620)) &&
           Navy(At(i, 340, 620)) && Blue(At(i, 135, 588));
}
// The quick match card over the home tab: its blue title, white body, green entry button.
bool IsMatchCard(const PngFile::Image& i) {
    return Blue(At(i, 180, 192)) && Light(At(i, 95, 370)) && Green(At(i, 180, 412));
}
// The match-making screen: its blue title on navy, the player's white card on the left.
bool IsMatchMaking(const PngFile::Image& i) {
    return Blue(At(i, 180, 86)) && Navy(At(i, 30, 30)) && Light(At(i, 40, 330));
}
// The course: its grass below, the two players' white boards at the top.
bool IsCourse(const PngFile::Image& i) {
    return Share(i, kHeight / 2, kHeight - 80, Green) > 0.6 && Light(At(i, 20, 60));
}
// The person's turn on the tee: the thick blue frame on the player's board at the top
// left, the yellow aiming arrow over the ball.
bool IsPlayersTurn(const PngFile::Image& i) {
    return IsCourse(i) && Blue(At(i, 17, 70)) && Yellow(At(i, 180, 340));
}
// The result: the blue course name over the white board, the yellow rule under the
// totals, the blue back button.
bool IsResult(const PngFile::Image& i) {
    return Blue(At(i, 180, 106)) && Light(At(i, 40, 330)) && Yellow(At(i, 180, 369)) &&
           Blue(At(i, 180, 539));
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder();
        std::filesystem::create_directories(dir);
        shots = std::filesystem::path(GOLF_SHOT_FOLDER);
        std::filesystem::create_directories(shots);
        // A display number of its own: several suites may run at once.
        for (int n = 40 + ::getpid() % 400, tries = 0; tries < 5 && !xvfb; ++n, ++tries) {
            auto x = std::make_unique<Process>(
                std::vector<std::string>{"/usr/bin/Xvfb", ":" + std::to_string(n), "-screen", "0",
                                         "480x800x24", "-nolisten", "tcp", "-noreset"},
                dir / ("xvfb-" + std::to_string(n) + ".log"));
            const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const auto until = Clock::now() + std::chrono::seconds(10);
            while (x->started() && !x->Ended() && Clock::now() < until &&
                   !std::filesystem::exists(socket))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (x->started() && !x->Ended() && std::filesystem::exists(socket)) {
                xvfb = std::move(x);
                display = ":" + std::to_string(n);
            } else {
                xvfbError = x->Output();
            }
        }
        if (!xvfb)
            GTEST_SKIP() << "no X server: Xvfb (Debian xvfb, see scripts/setup) did not start a "
                            "display: "
                         << xvfbError;
    }
    void TearDown() override {
        game.reset();
        xvfb.reset();
        std::filesystem::remove_all(dir);
    }

    // A tool of the X server on its display; its exit code.
    int X(std::vector<std::string> args, const std::string& name = "x") {
        args.insert(args.begin(), {"/usr/bin/env", "DISPLAY=" + display});
        Process p(args, dir / (name + ".out"));
        return p.Wait(Clock::now() + std::chrono::seconds(20));
    }
    std::string XOutput(const std::string& name = "x") { return Read(dir / (name + ".out")); }

    // The game's window, once it is mapped.
    bool FindWindow() {
        for (auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
            if (X({"xdotool", "search", "--onlyvisible", "--name", "^Golf$"}, "search") == 0) {
                window = XOutput("search");
                window = window.substr(0, window.find('\n'));
                if (!window.empty()) return true;
            }
            if (game->Ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    // The window as the X server shows it, kept as NAME.png under the build folder.
    std::optional<PngFile::Image> Shot(const std::string& name) {
        const std::filesystem::path xwd = dir / (name + ".xwd");
        if (X({"xwd", "-silent", "-id", window, "-out", xwd.string()}, "xwd") != 0) {
            ADD_FAILURE() << "xwd: " << XOutput("xwd");
            return std::nullopt;
        }
        auto image = ReadXwd(Read(xwd));
        if (!image) {
            ADD_FAILURE() << "xwd wrote no true-colour picture";
            return std::nullopt;
        }
        std::string error;
        EXPECT_TRUE(PngFile::Write(shots / (name + ".png"), *image, &error)) << error;
        return image;
    }
    // Takes pictures until one satisfies `ok` (the game draws on its own clock).
    std::optional<PngFile::Image> ShotUntil(const std::string& name,
                                            const std::function<bool(const PngFile::Image&)>& ok,
                                            int seconds) {
        std::optional<PngFile::Image> image;
        for (auto until = Clock::now() + std::chrono::seconds(seconds); Clock::now() < until;) {
            image = Shot(name);
            if (!image || game->Ended() || ok(*image)) return image;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return image;
    }
    // A person's click at window pixel (x, y): the press and the release a few frames apart.
    void Click(int x, int y) {
        EXPECT_EQ(X({"xdotool", "mousemove", "--window", window, std::to_string(x),
                     std::to_string(y), "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                     "mouseup", "1"}),
                  0)
            << XOutput();
    }
    // Clicks until the picture shows what the click opens, as a person clicks again on a
    // screen still settling.
    std::optional<PngFile::Image> ClickUntil(int x, int y, const std::string& name,
                                             const std::function<bool(const PngFile::Image&)>& ok) {
        std::optional<PngFile::Image> image;
        for (int i = 0; i < 3; ++i) {
            Click(x, y);
            image = ShotUntil(name, ok, 10);
            if (!image || ok(*image)) break;
        }
        return image;
    }

    // The game on this display and the test's data folder.
    void Start(const std::string& what) {
        game.reset();
        std::vector<std::string> args{"/usr/bin/env", "-u", "WAYLAND_DISPLAY",
                                      "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
        // Under the address sanitizer the X window's GL driver is unloaded before the exit's
        // leak check, which then cannot tell its blocks from ours (the suppressions name it
        // only while it is loaded): memory errors still end the game, our own leaks are the
        // in-process suites' to find.
        if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && *asan)
            args.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
        for (std::string a : {std::string(GOLF_APP), std::string("--content"),
                              SourceContent().string(), std::string("--data"),
                              (dir / "data").string(), std::string("--size"),
                              std::to_string(kWidth) + "x" + std::to_string(kHeight),
                              std::string("--language"), std::string("en")})
            args.push_back(std::move(a));
        game = std::make_unique<Process>(args, dir / ("golf-" + std::to_string(++starts) + ".log"));
        startedAt = Clock::now();
        std::cout << "[ walk ] " << what << std::endl;
    }
    // What a failed step says: the step, the picture it last took, the game's last words.
    std::string Failed(const std::string& step, const std::string& what) {
        const std::string out = game->Output();
        return "step " + step + ": " + what + "; last picture " +
               (shots / (step + ".png")).string() + "\n" +
               out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    }
    // A step of the walk: pictures until one shows it, or a failure naming it.
    std::optional<PngFile::Image> Step(const std::string& name,
                                       const std::function<bool(const PngFile::Image&)>& ok,
                                       int seconds) {
        auto image = ShotUntil(name, ok, seconds);
        if (image && ok(*image)) {
            std::cout << "[ walk ] " << name << " after "
                      << std::chrono::duration<double>(Clock::now() - startedAt).count() << " s"
                      << std::endl;
            return image;
        }
        ADD_FAILURE() << Failed(name, "not shown within " + std::to_string(seconds) + " s" +
                                          (game->Ended() ? " (the game ended)" : ""));
        return std::nullopt;
    }
    // The tab bar's four labels, pale on navy: bag, home (on its blue pick), shop, ranking.
    void ExpectTabs(const PngFile::Image& i) {
        auto pale = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
        const int centres[] = {45, 135, 225, 315};
        for (int x : centres)
            EXPECT_GT(ShareIn(i, x - 30, 580, x + 30, 598, pale), 0.04)
                << "the tab label at x " << x << " should be written";
        for (int x : {45, 225, 315}) EXPECT_TRUE(Navy(At(i, x, 615))) << x;
    }
    // 1 VS 1 from the home tab, the quick match card, the search that ends with the
    // computer, the drives, the result, and back to the menu.
    void PlayTheComputer() {
        auto card = ClickUntil(180, 208, "08-match-card", IsMatchCard);
        ASSERT_TRUE(card && IsMatchCard(*card)) << Failed("08-match-card", "1 VS 1 should show the card");
        auto search = ClickUntil(180, 412, "09-match-search", IsMatchMaking);
        ASSERT_TRUE(search && IsMatchMaking(*search))
            << Failed("09-match-search", "the entry button should search");
        ASSERT_TRUE(Step("10-course", IsCourse, 90));
        // The person's drives, each on their turn: a press on the ball, a pull down, the
        // release while the swinging arrow still points up the course.
        const std::string ball = std::to_string(kHeight - 233);
        int drives = 0;
        std::optional<PngFile::Image> image;
        for (auto until = Clock::now() + std::chrono::seconds(150); Clock::now() < until;) {
            image = Shot("13-playing");
            if (!image || game->Ended() || IsResult(*image)) break;
            if (!IsPlayersTurn(*image)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                continue;
            }
            if (drives == 0) Shot("11-players-turn");
            EXPECT_EQ(X({"xdotool", "mousemove", "--window", window, "180", ball, "mousedown",
                         "1", "sleep", "0.1", "mousemove_relative", "--", "0", "45", "sleep",
                         "0.1", "mousemove_relative", "--", "0", "45", "sleep", "0.1"}),
                      0)
                << XOutput();
            if (drives == 0) Shot("12-pull");
            EXPECT_EQ(X({"xdotool", "mouseup", "1"}), 0) << XOutput();
            ++drives;
            // The next press waits until the ball has left the tee: on a slow machine the
            // view stays on it a while after the release.
            for (auto left = Clock::now() + std::chrono::seconds(10); Clock::now() < left;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                image = Shot("13-playing");
                if (!image || game->Ended() || !IsPlayersTurn(*image)) break;
            }
        }
        ASSERT_TRUE(image && IsResult(*image))
            << Failed("13-playing", "the game should end on its result after " +
                                               std::to_string(drives) + " drives");
        EXPECT_GE(drives, 1);
        Shot("14-result");
        std::cout << "[ walk ] 14-result after "
                  << std::chrono::duration<double>(Clock::now() - startedAt).count() << " s, "
                  << drives << " drives" << std::endl;
        auto menu = ClickUntil(180, 539, "15-back-to-menu", IsMenu);
        ASSERT_TRUE(menu && IsMenu(*menu)) << Failed("15-back-to-menu", "back should lead to the menu");
        ExpectTabs(*menu);
    }
    // The back key on the home tab asks; its yes ends the game.
    void Quit(const std::string& name) {
        auto isQuestion = [](const PngFile::Image& i) {
            return Light(At(i, 60, 300)) && Blue(At(i, 113, 403)) && Blue(At(i, 247, 403));
        };
        EXPECT_EQ(X({"xdotool", "mousemove", "--window", window, "180", "160", "key", "Escape"}), 0)
            << XOutput();
        auto question = Step(name, isQuestion, 20);
        ASSERT_TRUE(question);
        Click(247, 403);
        EXPECT_EQ(game->Wait(Clock::now() + std::chrono::seconds(20)), 0)
            << Failed(name, "the yes should end the game");
    }

    std::filesystem::path dir, shots;
    Clock::time_point startedAt;
    int starts = 0;
    std::unique_ptr<Process> xvfb, game;
    std::string display, window, xvfbError;
};

TEST_F(RealWindow, AFirstStartPlaysTheComputerFromTheMenuAndALaterStartSignsInSilently) {
    Start("first start");
    ASSERT_TRUE(FindWindow()) << "no window: " << game->Output();

    // First start: the tutorial on its course, its blue skip button at the top right and the
    // player's white board at the top left (the loading screen's sky and grass are not it).
    auto isTutorial = [](const PngFile::Image& i) {
        return Blue(At(i, 300, 73)) && Light(At(i, 20, 60)) &&
               Share(i, kHeight / 2, kHeight, Green) > 0.6;
    };
    auto first = Step("00-tutorial", isTutorial, 60);
    ASSERT_TRUE(first);
    EXPECT_GE(Colours(*first), 24u) << "the picture should not be blank";
    // A tap starts it: the hint over the course changes.
    auto hint = [](const PngFile::Image& i) {
        std::vector<uint8_t> band;
        for (int y = 170; y < 215; ++y)
            for (int x = 40; x < 320; ++x) {
                const Rgb c = At(i, x, y);
                band.push_back(static_cast<uint8_t>(c.r > 128));
            }
        return band;
    };
    const auto before = hint(*first);
    auto started = ClickUntil(180, 195, "01-tutorial-started",
                              [&](const PngFile::Image& i) { return hint(i) != before; });
    ASSERT_TRUE(started && hint(*started) != before)
        << Failed("01-tutorial-started", "a tap should start the tutorial");
    // Its skip button asks first; the dialog's white covers the course on the left.
    auto isQuestion = [](const PngFile::Image& i) { return Light(At(i, 80, 300)); };
    ASSERT_FALSE(isQuestion(*started)) << Failed("01-tutorial-started", "nothing should cover the course");
    auto question = ClickUntil(313, 73, "02-skip-question", isQuestion);
    ASSERT_TRUE(question && isQuestion(*question))
        << Failed("02-skip-question", "the skip button should ask first");
    // Its yes counts as finishing it: back to the menu, where the sign-in comes first, its
    // three blue buttons stacked on the dialog.
    auto isSignIn = [](const PngFile::Image& i) {
        return Light(At(i, 80, 300)) && Blue(At(i, 180, 326)) && Blue(At(i, 180, 376)) &&
               Blue(At(i, 180, 426));
    };
    ASSERT_FALSE(isSignIn(*question)) << Failed("02-skip-question", "the sign-in should wait");
    Click(247, 403);
    ASSERT_TRUE(Step("03-sign-in", isSignIn, 30));

    // As a guest: the tutorial's prize box comes first, opened a tap at a time, then the
    // first day's reward over the menu, whose claim button a person presses.
    Click(180, 326);
    ASSERT_TRUE(Step("04-prize-box", IsPrizeBox, 60));
    auto card = ClickUntil(180, 530, "05-prize-card", IsPrizeCard);
    ASSERT_TRUE(card && IsPrizeCard(*card))
        << Failed("05-prize-card", "a tap should open the box's first card");
    auto isDailyReward = [](const PngFile::Image& i) {
        return Light(At(i, 60, 110)) && Green(At(i, 105, 520));
    };
    auto opened = [&](const PngFile::Image& i) { return isDailyReward(i) || IsMenu(i); };
    std::optional<PngFile::Image> after;
    for (auto until = Clock::now() + std::chrono::seconds(60);
         Clock::now() < until && !(after && opened(*after));) {
        Click(180, 530);
        after = Shot("06-daily-reward");
        if (after && IsPrizeBox(*after) && !IsPrizeCard(*after)) Shot("05-prize-summary");
    }
    ASSERT_TRUE(after && opened(*after)) << Failed("06-daily-reward", "the box should empty");
    if (isDailyReward(*after)) after = ClickUntil(105, 520, "07-menu", IsMenu);
    ASSERT_TRUE(after && IsMenu(*after)) << Failed("07-menu", "the claim should show the menu");
    EXPECT_GE(Colours(*after), 24u);
    ExpectTabs(*after);

    PlayTheComputer();

    // A later start of the same data folder: no tutorial, no sign-in, straight to the menu.
    Quit("16-quit");
    Start("later start");
    ASSERT_TRUE(FindWindow()) << "no window: " << game->Output();
    auto menu = Step("17-later-start-menu", IsMenu, 60);
    ASSERT_TRUE(menu);
    ExpectTabs(*menu);
    EXPECT_EQ(game->Output().find("matchGameType : Tutorial"), std::string::npos)
        << "a later start should not play the tutorial again";
    Quit("18-quit");
}
}  // namespace
