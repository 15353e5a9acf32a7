// The game in its real window on an X server of its own (Xvfb), driven by real X input
// events (xdotool) and photographed with the X server's own tool (xwd): a first start opens
// the tutorial on its course, and its skip button leads to the sign-in. The pictures are kept under the build folder. Bounded: every
// wait has a time limit and every process started here is ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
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

    std::filesystem::path dir, shots;
    std::unique_ptr<Process> xvfb, game;
    std::string display, window, xvfbError;
};

TEST_F(RealWindow, AFirstStartOpensTheTutorialWhoseSkipLeadsToTheSignIn) {
    game = std::make_unique<Process>(
        std::vector<std::string>{"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "DISPLAY=" + display,
                                 "SDL_AUDIODRIVER=dummy", GOLF_APP, "--content",
                                 SourceContent().string(), "--data", (dir / "data").string(),
                                 "--size",
                                 std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                 "--language", "en"},
        dir / "golf.log");
    ASSERT_TRUE(FindWindow()) << "no window: " << game->Output();

    // First start: the tutorial on its course, its blue skip button at the top right.
    auto isTutorial = [](const PngFile::Image& i) {
        return Blue(At(i, 300, 73)) && Share(i, kHeight / 2, kHeight, Green) > 0.6;
    };
    auto first = ShotUntil("0-tutorial", isTutorial, 60);
    ASSERT_TRUE(first && isTutorial(*first)) << "a first start opens the tutorial: " << game->Output();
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
    auto started = ClickUntil(180, 195, "1-tutorial-started",
                              [&](const PngFile::Image& i) { return hint(i) != before; });
    ASSERT_TRUE(started && hint(*started) != before) << "a tap should start the tutorial";
    // Its skip button asks first; the dialog's white covers the course on the left.
    auto isQuestion = [](const PngFile::Image& i) { return Light(At(i, 80, 300)); };
    ASSERT_FALSE(isQuestion(*started));
    auto question = ClickUntil(313, 73, "2-skip-question", isQuestion);
    ASSERT_TRUE(question && isQuestion(*question)) << "the skip button should ask first";
    // Its yes counts as finishing it: back to the menu, where the sign-in comes first, its
    // three blue buttons stacked on the dialog.
    auto isSignIn = [](const PngFile::Image& i) {
        return Light(At(i, 80, 300)) && Blue(At(i, 180, 326)) && Blue(At(i, 180, 376)) &&
               Blue(At(i, 180, 426));
    };
    ASSERT_FALSE(isSignIn(*question));
    Click(247, 403);
    auto signIn = ShotUntil("3-sign-in", isSignIn, 30);
    ASSERT_TRUE(signIn && isSignIn(*signIn)) << "the yes should lead to the sign-in: " << game->Output();
    EXPECT_FALSE(game->Ended()) << game->Output();
}

}  // namespace
