// The game on a golf-server's back-end, each in its own process: the leaderboard tab shows
// the seeded players' pictures, downloaded from the server that seeded them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/window/PngFile.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/FreePort.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

namespace {

using Rgb = std::array<int, 3>;

TEST(LeaderboardProcess, TheTabShowsThePicturesTheServerServes) {
    const std::filesystem::path dir = MakeTempFolder();
    std::filesystem::create_directories(dir);
    const int port = FreePort();
    const std::string data = (dir / "backend.sqlite").string();
    const std::string content = (SourceContent() / "backend").string();
    Process seed({GOLF_SERVER_BINARY, "seed-leaderboard", "12", "--data", data, "--content",
                  content, "--port", std::to_string(port)},
                 dir / "seed.log");
    ASSERT_EQ(seed.Wait(Clock::now() + std::chrono::seconds(30)), 0) << seed.Output();
    Process server({GOLF_SERVER_BINARY, "--port", std::to_string(port), "--no-relay", "--data",
                    data, "--content", content},
                   dir / "server.log");
    const std::string serving = ":" + std::to_string(port);
    for (auto until = Clock::now() + std::chrono::seconds(10);
         Clock::now() < until && server.Output().find(serving) == std::string::npos;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(server.Output().find(serving), std::string::npos) << server.Output();

    // A new account's first load brings the tutorial's gift box, whose cards may open over
    // the tab: the first start takes it, and the later start of the same player is the
    // one looked at. Each runs four seconds of frames on the wall clock, time for sign-in
    // and the downloads.
    const std::filesystem::path shot = dir / "leaderboard.png";
    auto start = [&](const char* log) {
        Process golf({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                      "SDL_AUDIODRIVER=dummy", GOLF_APP, "--backend",
                      "127.0.0.1:" + std::to_string(port), "--data", (dir / "player").string(),
                      "--tab", "leaderboard", "--content", SourceContent().string(),
                      "--screenshot", shot.string(), "--frames", "240", "--size", "540x960"},
                     dir / log);
        EXPECT_EQ(golf.Wait(Clock::now() + std::chrono::seconds(60)), 0) << golf.Output();
        return golf.Output();
    };
    start("first.log");
    const std::string output = start("golf.log");
    std::string error;
    auto image = Engine::PngFile::Read(shot, &error);
    ASSERT_TRUE(image) << error;

    // The grounds of the first four players' pictures (green, amber, violet, red) fill
    // their squares in the column of pictures, left of the names.
    std::map<Rgb, int> column;
    for (int y = 0; y < image->height; ++y)
        for (int x = image->width * 15 / 100; x < image->width * 27 / 100; ++x) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            ++column[{p[0], p[1], p[2]}];
        }
    auto near = [&](Rgb want) {
        int n = 0;
        for (const auto& [c, count] : column)
            if (std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) < 12)
                n += count;
        return n;
    };
    for (Rgb ground : {Rgb{0x6C, 0xC2, 0x4A}, Rgb{0xFF, 0xB0, 0x20}, Rgb{0xB4, 0x5C, 0xFF},
                       Rgb{0xE5, 0x48, 0x4D}})
        EXPECT_GT(near(ground), 300) << ground[0] << "," << ground[1] << "," << ground[2] << "\n"
                                     << output;
    std::filesystem::remove_all(dir);
}

}  // namespace
