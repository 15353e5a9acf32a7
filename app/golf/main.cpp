/*
 * Turns the command line into options, opens a window over a world, starts one mode of play and
 * runs its frames. A match through the relay takes precedence over a menu tab, then come practice,
 * the plain menu, a challenge and last a game against the computer. The mode that started is known
 * afterwards by which owning pointer is set, and the frame loops test those pointers. The exit
 * code is 2 for a command line that cannot be used, 1 when something fails to start or a requested
 * goal is missed, and 0 otherwise.
 */
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/golf/ChallengeGame.h"
#include "app/golf/CourseView.h"
#include "app/golf/FramePace.h"
#include "app/golf/GolfSceneStyle.h"
#include "app/golf/MainMenu.h"
#include "app/golf/RelayMatchGame.h"
#include "app/golf/VsComputerGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/files/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneExtractor.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "game/scenes/AccountSetup.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/MainScene.h"
#include "services/device/DesktopDevice.h"

namespace {

// Printed for --help as well as for a wrong option; the exit code, 0 or 2, tells the two apart.
void Usage() {
    std::fprintf(
        stderr,
        "usage: golf [--practice] [--course NAME] [--content DIR] [--data DIR]\n"
        "            [--screenshot FILE] [--frames N] [--offscreen] [--size WIDTHxHEIGHT]\n"
        "            [--relay HOST:PORT] [--backend HOST:PORT] [--language CODE] [--tab NAME]\n"
        "            [--quick-match | --invite-friend NAME | --accept-friend-match]\n"
        "            [--name NAME] [--score N] [--exit-in-course | --play-match]\n"
        "  Opens the main menu in a window (offscreen when there is no display):\n"
        "  a map card on the home tab searches a 1-vs-1 game through the relay (the\n"
        "  embedded one, or a golf-server's with --relay: its --relay-port, default\n"
        "  7790); the computer stands in when nobody is found.\n"
        "  --course plays a game against the computer on that course at once, or\n"
        "  a challenge's map (EasyWarmUp, MovingBalloon, CrossTheRiver,\n"
        "  DesertHighway) as its home-tab card starts it, to its result;\n"
        "  --practice drives practice balls instead.\n"
        "  --data keeps the player's account and settings (default\n"
        "  ~/.local/share/golf); the account lives on a back-end inside the game,\n"
        "  or with --backend on a golf-server's (its --port, default 8085), which\n"
        "  several games share: each signs in as the guest its data folder keeps.\n"
        "  --language is the device's two-letter language (en, ko, ja, zh; default\n"
        "  from LANG, else en). --size is the window's (default: fits the display).\n"
        "  --screenshot writes frame N (default 60) as a PNG and exits.\n"
        "  --quick-match taps the home tab's quick-match card at once (with\n"
        "  --course, that map's card: a map name, or \"All In\") on the guest\n"
        "  account of the data folder (a new one without --data);\n"
        "  --invite-friend opens the leaderboard, taps the friend of that display\n"
        "  name and, once the friend shows as idle, asks for a friend match;\n"
        "  --accept-friend-match waits on the home tab and accepts the first\n"
        "  friend-match invitation; --name is the player's (default Player),\n"
        "  --score the rating it plays under (default: the account's);\n"
        "  --exit-in-course ends with 0 once in the course with both players, 1\n"
        "  when the frames run out first; --play-match plays the player's shots\n"
        "  by script, says the result and the coins the back-end keeps, and ends\n"
        "  with 0 once the game is over, 1 when the frames run out first.\n"
        "  --tab opens that tab of the main menu (bag, home, shop, leaderboard) on a\n"
        "  new guest account (on --backend's golf-server when given).\n");
}

// Takes a decimal number that fills the whole string and lies from lo to hi; "12x" fails because
// parsing stops at the x. On failure out keeps its value, so callers can preset a default.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The empty string needs its own test: strtol stops at its terminator at once, which looks
    // like a fully read number. A number too big for long comes back as the nearest limit and
    // falls to the range test.
    if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseHostPort(const std::string& s, std::string& host, int& port) {
    // The last colon splits the two, so a host that has colons itself stays whole: "[::1]:7790"
    // gives "[::1]" and 7790. A text that starts with its only colon has no host and is refused.
    size_t colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0 ||
        !ParseInt(s.substr(colon + 1), 1, 65535, port))
        return false;
    host = s.substr(0, colon);
    return true;
}

// The two letters of a language code ("ko", or "ko_KR.UTF-8" from LANG); empty otherwise.
std::string LanguageCode(const char* s) {
    // The length test comes first, so s[2] is at worst the terminator. "ko_KR" passes because '_'
    // is no letter, while "english" fails on its third letter and "C" on its length. The casts
    // matter because the character tests are undefined for negative char values.
    if (!s || std::strlen(s) < 2 || !std::islower(static_cast<unsigned char>(s[0])) ||
        !std::islower(static_cast<unsigned char>(s[1])) || std::isalpha(static_cast<unsigned char>(s[2])))
        return {};
    return std::string(s, 2);
}

std::filesystem::path DefaultContent() {
    std::error_code ec;
    // Looked up from the working directory, so a start inside the source tree uses the content
    // there before the built-in path. With the error code a folder that cannot be examined counts
    // as absent instead of throwing.
    if (std::filesystem::is_directory("content/courses", ec)) return "content";
#ifdef GOLF_DEFAULT_CONTENT
    return GOLF_DEFAULT_CONTENT;
#else
    return "content";
#endif
}

// A content folder may bring its own packed pictures; else the build's.
std::filesystem::path SpriteAtlas(const std::filesystem::path& content) {
    std::error_code ec;
    std::filesystem::path own = content / "sprites" / "atlas.txt";
    if (std::filesystem::is_regular_file(own, ec)) return own;
#ifdef GOLF_SPRITE_ATLAS
    return GOLF_SPRITE_ATLAS;
#else
    // With no built-in atlas the content folder's path is returned even though no file was found
    // there.
    return own;
#endif
}

// Where the player's account and settings live between starts.
std::filesystem::path DefaultData() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like a missing one; otherwise the path would be relative and the
    // data would land in the working directory.
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "golf";
    return std::filesystem::temp_directory_path() / "golf";
}

}  // namespace

int main(int argc, char** argv) {
    std::string course = "PracticeRange";
    bool courseGiven = false;
    std::filesystem::path content = DefaultContent();
    std::filesystem::path screenshot;
    std::filesystem::path data;
    // -1 stands for "not given"; each way of running below then picks its own default.
    int frames = -1;
    bool practice = false;
    bool quickMatch = false, exitInCourse = false;
    RelayMatchGame::Options matchOptions;
    Engine::GameWindow::Options options;
    // Empty means the back-end embedded in the game.
    std::optional<Services::HttpBackendSettings> server;
    std::string language = LanguageCode(std::getenv("LANG"));
    std::string tab;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last matches none of the branches that ask for
        // one, so it ends in the usage text and exit code 2.
        bool hasValue = i + 1 < argc;
        if (a == "--practice") {
            practice = true;
        } else if (a == "--course" && hasValue) {
            // Stepping i here takes the value out of the loop, so it is not read as an option in
            // its turn.
            course = argv[++i];
            courseGiven = true;
        } else if (a == "--content" && hasValue) {
            content = argv[++i];
        } else if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (a == "--frames" && hasValue) {
            if (!ParseInt(argv[++i], 1, 1000000, frames)) {
                std::fprintf(stderr, "golf: --frames takes a count from 1 to 1000000\n");
                return 2;
            }
        } else if (a == "--quick-match") {
            quickMatch = true;
        } else if (a == "--exit-in-course") {
            exitInCourse = true;
        } else if (a == "--invite-friend" && hasValue) {
            // Inviting, accepting and playing out a match each imply the quick-match mode, so
            // --quick-match need not be given with them.
            quickMatch = true;
            matchOptions.inviteFriend = argv[++i];
            if (matchOptions.inviteFriend.empty()) {
                std::fprintf(stderr, "golf: --invite-friend takes a display name\n");
                return 2;
            }
        } else if (a == "--accept-friend-match") {
            quickMatch = true;
            matchOptions.acceptFriendMatch = true;
        } else if (a == "--play-match") {
            quickMatch = true;
            matchOptions.playOut = true;
        } else if (a == "--relay" && hasValue) {
            // Parsed into an int first because the relay keeps a narrower port; the range check up
            // to 65535 makes the cast below lossless.
            int port = 0;
            if (!ParseHostPort(argv[++i], matchOptions.relay.address, port)) {
                std::fprintf(stderr, "golf: --relay takes HOST:PORT\n");
                return 2;
            }
            matchOptions.relay.mode = Services::RelaySettings::Mode::Network;
            matchOptions.relay.port = static_cast<uint16_t>(port);
        } else if (a == "--backend" && hasValue) {
            // A fresh settings object is made before parsing, since host and port are written
            // straight into it.
            server.emplace();
            if (!ParseHostPort(argv[++i], server->host, server->port)) {
                std::fprintf(stderr, "golf: --backend takes HOST:PORT\n");
                return 2;
            }
        } else if (a == "--language" && hasValue) {
            language = LanguageCode(argv[++i]);
            // LanguageCode also accepts longer forms such as "ko_KR" for the sake of LANG; here
            // the code must end after two letters. The empty test goes first and guarantees that
            // index 2 can be read.
            if (language.empty() || argv[i][2] != '\0') {
                std::fprintf(stderr, "golf: --language takes a two-letter code such as en\n");
                return 2;
            }
        } else if (a == "--name" && hasValue) {
            matchOptions.name = argv[++i];
            // The back-end keeps display names of 1 to 25 characters.
            size_t chars = 0;
            // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and
            // are skipped. "José" has five bytes and counts as four.
            for (unsigned char c : matchOptions.name) chars += (c & 0xC0) != 0x80;
            if (chars == 0 || chars > 25) {
                std::fprintf(stderr, "golf: --name takes 1 to 25 characters\n");
                return 2;
            }
        } else if (a == "--score" && hasValue) {
            int score = 0;
            if (!ParseInt(argv[++i], 0, 100000, score)) {
                std::fprintf(stderr, "golf: --score takes a rating from 0 to 100000\n");
                return 2;
            }
            matchOptions.score = score;
        } else if (a == "--tab" && hasValue) {
            tab = argv[++i];
            if (!MainMenu::IsTab(tab)) {
                std::fprintf(stderr, "golf: --tab takes bag, home, shop or leaderboard\n");
                return 2;
            }
        } else if (a == "--offscreen") {
            options.offscreen = true;
        } else if (a == "--size" && hasValue) {
            std::string s = argv[++i];
            size_t x = s.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. The missing-x test must stay first,
            // as the substrings rely on a valid position.
            if (x == std::string::npos || !ParseInt(s.substr(0, x), 16, 8192, options.width) ||
                !ParseInt(s.substr(x + 1), 16, 8192, options.height)) {
                std::fprintf(stderr, "golf: --size takes WIDTHxHEIGHT, 16 to 8192 each\n");
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }

    // The graphics driver loads while the rest starts.
    Engine::GameWindow::StartLoading(options);

    // The menu signs in to an account kept in the data folder; a game started
    // from the command line needs none.
    const bool menu = !practice && !courseGiven && !quickMatch && tab.empty();
    // Only the menu falls back to the default folder. The other modes pass an empty folder name to
    // the world unless --data was given, so they do not touch the player's usual account.
    if (menu && data.empty()) data = DefaultData();
    Engine::World world({.name = "golf", .dataFolder = data.string()});
    ContentRoot::Set(world, content);
    options.title = "Golf";
    options.spriteAtlas = SpriteAtlas(content);
    // Declared after the world it refers to, so it is destroyed before it.
    Engine::GameWindow window(world, GolfSceneStyle::Make(), options);
    // The window came up offscreen without being asked to, which means no display. A screenshot
    // needs none and goes on.
    if (window.offscreen() && !options.offscreen && screenshot.empty()) {
        // Nobody could watch: say so instead of playing unseen.
        std::fprintf(stderr,
                     "golf: no display found; for a picture instead run: golf --screenshot "
                     "shot.png [--frames N] [--practice] [--course NAME]\n");
        return 1;
    }
    {
        Engine::World::Scope scope(world);
        // The device's language: every game's account set-up keeps it.
        auto device = std::make_unique<Services::DesktopDevice>(world);
        // When LANG held no usable code the device keeps the language it was made with.
        if (!language.empty()) device->language = language;
        Services::Device::Install(world, std::move(device));
        // A picture is taken in silence: no sound device is opened for it.
        world.GetSystem<Engine::AudioSystem>().SetBackend(std::make_unique<Engine::SdlAudioBackend>(
            Engine::SdlAudioBackend::Options{.soundFolder = content / "sounds",
                                             .openDevice = screenshot.empty()}));
    }
    std::string error;
    // At most one mode's pointer is filled, the rest stay null. Their place after the world and
    // the window also means they are destroyed before both.
    std::unique_ptr<VsComputerGame> game;
    std::unique_ptr<BackendConnection> backend;
    std::unique_ptr<RelayMatchGame> match;
    std::unique_ptr<ChallengeGame> challenge;
    if (quickMatch) {
        // The course variable always holds a name, PracticeRange by default, so the match gets it
        // only when the user really chose one.
        if (courseGiven) matchOptions.map = course;
        matchOptions.backend = server;
        matchOptions.report = [](const std::string& line) {
            // Flushed line by line, so that a program reading the output through a pipe sees each
            // report when it happens.
            std::printf("golf: %s\n", line.c_str());
            std::fflush(stdout);
        };
        match = RelayMatchGame::Start(world, content, matchOptions, error);
        if (!match) {
            std::fprintf(stderr, "golf: %s\n", error.c_str());
            return 1;
        }
    } else if (!tab.empty()) {
        backend = server ? Vantor::AccountSetup::Start(world, *server, error)
                         : Vantor::AccountSetup::Start(world, content, error);
        if (backend) {
            Engine::World::Scope scope(world);
            MainMenu::Open(world, content, false, matchOptions.relay);
        }
        // The tab is shown only when the account came up; the order of the test keeps ShowTab from
        // running without a menu.
        if (!backend || !MainMenu::ShowTab(world, tab)) {
            std::fprintf(stderr, "golf: the main menu did not come up: %s\n", error.c_str());
            return 1;
        }
    } else if (practice) {
        // Without --course this builds the default PracticeRange.
        if (!CourseView::Build(world, content, course, error)) {
            std::fprintf(stderr, "golf: %s\n", error.c_str());
            return 1;
        }
    } else if (menu) {
        Engine::World::Scope scope(world);
        // This build's version code, the one the back-end's title data lists.
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->versionCode = Vantor::AccountSetup::kVersionCode;
        // Read from the device installed earlier, which is still in place here and is replaced
        // further down.
        device->language = Services::Device::Of(world).LocaleLanguage();
        if (server) {
            backend = BackendConnection::OverHttp(world, *server);
            device->deviceId = Vantor::AccountSetup::KeptDeviceId(world);
        } else {
            Services::BackendServiceSettings settings;
            settings.contentFolder = (content / "backend").string();
            settings.dataFile = world.dataFolder().Path("backend.sqlite").string();
            backend = BackendConnection::Embedded(world, settings, &error);
            // The connection, its service and the service's readiness are tested in this order, as
            // each test relies on the one before.
            if (!backend || !backend->service || !backend->service->IsReady()) {
                std::fprintf(stderr, "golf: the back-end did not start: %s\n", error.c_str());
                return 1;
            }
        }
        Services::Device::Install(world, std::move(device));
        // The player's data gets its client before the menu opens; the same client is let go again
        // at the end of main.
        PlayerData::Instance()->SetBackend(backend->client);
        MainMenu::Open(world, content, true, matchOptions.relay);
        world.Step(1.f / 60.f);
    } else if (ChallengeGame::IsChallenge(course)) {
        // Nobody taps its rules away in a picture or offscreen.
        const bool unattended = !screenshot.empty() || window.offscreen();
        challenge = ChallengeGame::Start(world, content, course, unattended, error);
        if (!challenge) {
            std::fprintf(stderr, "golf: %s\n", error.c_str());
            return 1;
        }
    } else {
        // Only the course is set, so the other settings keep their defaults: 30 seconds a turn,
        // the mode's own number of shots and the Champion level.
        VsComputerGame::Options gameOptions;
        gameOptions.course = course;
        game = VsComputerGame::Start(world, content, gameOptions, error);
        if (!game) {
            std::fprintf(stderr, "golf: %s\n", error.c_str());
            return 1;
        }
        // The match loads its course over its first steps: the first frame
        // drawn already shows it.
        for (int i = 0; i < 300 && !Engine::SceneExtractor::MainCamera(world); ++i)
            world.Step(1.f / 60.f);
    }

    int result = 0;
    // A picture of the practice range or a game against the computer, with
    // no back-end or relay answering on the wall clock: its first frame is
    // stepped and gathered while the GL side may still be loading (drawing
    // waits for it).
    int framesRun = 0;
    if (!screenshot.empty() && !match && !backend && (practice || game)) {
        window.Frame(1.f / 60.f);
        // The early frame counts towards the total, so the picture still shows frame N. With
        // --frames 1 the loop below has nothing left to run.
        framesRun = 1;
    }
    // The picture's GL side started with the window and loaded meanwhile.
    if (!window.IsOpen()) {
        std::fprintf(stderr, "golf: %s\n", window.error().c_str());
        // No return here: a window that failed still goes through the shutdown at the end.
        result = 1;
    } else if (!screenshot.empty()) {
        // A picture of a given frame: the World on a fixed clock, so the same
        // command gives the same picture. A remote back-end answers on the wall
        // clock, so then the frames keep to it too and its replies land in time.
        int n = frames > 0 ? frames : 60;
        auto next = std::chrono::steady_clock::now();
        for (int i = framesRun; i < n && !world.quitRequested(); ++i) {
            window.Frame(1.f / 60.f);
            if (server) {
                // The target time moves by a fixed 16667 microseconds, about 1/60 s, instead of
                // being taken from the clock after each frame. A slow frame is thus made up for by
                // shorter sleeps after it.
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        }
        // Reached after an early quit too, so the picture then shows the last frame that ran.
        if (!window.SaveScreenshot(screenshot, &error)) {
            std::fprintf(stderr, "golf: %s\n", error.c_str());
            result = 1;
        }
    } else if (window.offscreen()) {
        // Asked for offscreen: run the frames asked for (or five seconds) and stop.
        int n = frames > 0 ? frames : 300;
        // The other device of a match runs on the wall clock: so does this one, a slow
        // frame stepping the time it took, as on a phone.
        FramePace pace(std::chrono::steady_clock::now());
        for (int i = 0; i < n && !world.quitRequested(); ++i) {
            // Only a relay match steps by measured time. The other modes take fixed steps of 1/60
            // s and run as fast as the machine allows.
            window.Frame(match ? pace.Step(std::chrono::steady_clock::now()) : 1.f / 60.f);
            if (exitInCourse && match && match->InCourse()) break;
            if (matchOptions.playOut && match && match->Finished()) break;
            if (match) std::this_thread::sleep_until(pace.NextFrame());
        }
        // Asked again after the loop because it also ends when the frames run out or the world
        // quits; only reaching the goal keeps the exit code at 0.
        if (exitInCourse && match && !match->InCourse()) {
            std::fprintf(stderr, "golf: not in the course after %d frames\n", n);
            result = 1;
        }
        if (matchOptions.playOut && match && !match->Finished()) {
            std::fprintf(stderr, "golf: the game did not end in %d frames\n", n);
            result = 1;
        }
    } else {
        // The count goes in as it is, which is -1 when --frames was not given.
        window.Run(frames);
    }
    world.Quit();
    // The account's client goes before the World whose dispatcher it answers through.
    if (PlayerData* player = PlayerData::InstanceOrNull()) player->backend.reset();
    // Comes after the player's data has dropped its client, and while the world is still alive.
    backend.reset();
    // Receives the exit code because it may end the process itself; the return covers the case
    // where it comes back.
    window.EndWithTheProcess(result);
    return result;
}
