// The leaderboard tab drawn offscreen over seeded players whose profile pictures the
// back-end's HTTP server serves. GOLF_SCREENSHOT_DIR keeps the pictures for a person to
// look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureDecoder.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/shop/LeaderBoardCellViewBar.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/UILeaderboard.h"
#include "services/backend/BackendClient.h"
#include "services/backend/BackendHttpServer.h"
#include "services/backend/LeaderboardFunctions.h"
#include "services/backend/PortraitPictures.h"
#include "tests/common/BackendPaths.h"
#include "tests/common/FreePort.h"

namespace {

// getenv returns null for a variable that is not set, so the pointer is tested before its first
// character, and an empty value counts as not set here. The fallback is the system's temporary
// folder.
std::filesystem::path Picture(const char* name) {
    const char* dir = std::getenv("GOLF_SCREENSHOT_DIR");
    if (dir && *dir) return std::filesystem::path(dir) / name;
    return std::filesystem::temp_directory_path() /
           (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + name);
}

// Looks at every sixth pixel both ways, so a 540 by 960 picture gives 90 * 160 = 14400 samples.
// The result is a lower bound on the picture's colours. Alpha is left out of the key.
size_t Colours(const Engine::PngFile::Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 6)
        for (int x = 0; x < image.width; x += 6) {
            // The cast makes the whole product a size_t before the four bytes per pixel are
            // counted in. At width 540, the pixel x = 12, y = 6 starts at byte (6 * 540 + 12) * 4
            // = 13008.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return colours.size();
}

using Pixel = std::array<int, 3>;

// There is no bounds check: x and y must lie inside the image, counted from its top left corner.
Pixel At(const Engine::PngFile::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Each channel is held to the tolerance on its own, not their sum. {100, 100, 100} and {112, 88,
// 100} are near, while a difference of 13 in one channel alone is not.
bool Near(Pixel a, Pixel b, int tolerance = 12) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

// The screen pixel at (u, v) across an image's rectangle (u right, v down, 0..1).
Pixel Inside(const Engine::PngFile::Image& shot, const Engine::Image& image, float u, float v) {
    const Engine::Rect r = image.rectTransform()->ScreenRect();
    const int x = static_cast<int>(r.x + r.width * u);
    // ScreenRect counts y upwards from the bottom, but the picture's first row is its top, so the
    // row is flipped. For a rectangle at y = 600 with height 60 and v = 0.12, the y is 652 after
    // the cast and the row is 960 - 1 - 652 = 307.
    const int y = shot.height - 1 - static_cast<int>(r.y + r.height * (1 - v));
    return At(shot, x, y);
}

// The served picture of seeded player `number` at (u, v).
Pixel Served(int number, float u, float v) {
    auto p = Engine::PictureDecoder::Decode(Services::PortraitPictures::Portrait(number), 1024);
    // A picture that does not decode gives a value more than the tolerance away from every byte,
    // so no drawn pixel can match it.
    if (!p) return {-100, -100, -100};
    // The decoded picture already runs from the top down, so v is used without a flip. Both u and
    // v must stay below 1, or the index leaves the row or the picture.
    const int x = static_cast<int>(p->width * u), y = static_cast<int>(p->height * v);
    const uint8_t* q = &p->rgba[(static_cast<size_t>(y) * p->width + x) * 4];
    return {q[0], q[1], q[2]};
}

// Places across a portrait where the seeded players' pictures are flat: the ground in the
// upper right, the face, the shirt.
constexpr std::pair<float, float> kFlatPlaces[] = {{0.9f, 0.12f}, {0.5f, 0.58f}, {0.5f, 0.93f}};

TEST(LeaderboardScreenshot, TheGradeBoardAndAProfileAsDrawn) {
    BackendPaths::DataFolder folder;
    Services::BackendServiceSettings settings;
    folder.Use(settings);
    std::string error;
    // The port is picked before seeding because the players' picture addresses are stored with the
    // host in them. The picture server further down has to start on this same port.
    const int port = FreePort();
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(Services::SeedLeaderboardPlayers(settings, 60, &error, host)) << error;
    // One player's picture is gone from its host.
    constexpr int kGone = 9;
    {
        // This service lives only in this block, so it is gone before the embedded connection
        // opens a back-end on the same settings.
        Services::BackendService seeded(settings);
        ASSERT_TRUE(seeded.Start(&error)) << error;
        const std::string login =
            seeded.Handle({"LoginWithCustomId", "", R"({"CustomId":"seed-player-9"})"}).body;
        const std::string key = "\"SessionTicket\":\"";
        const size_t at = login.find(key);
        ASSERT_NE(at, std::string::npos) << login;
        const size_t from = at + key.size();
        // The ticket is the text between the key's closing quote mark and the next one:
        // "SessionTicket":"abc" gives abc. UpdateAvatarUrl is then called in this player's name
        // with it.
        const std::string ticket = login.substr(from, login.find('"', from) - from);
        ASSERT_EQ(seeded
                      .Handle({"UpdateAvatarUrl", ticket,
                               R"({"AvatarUrl":")" + host + R"(/pictures/gone.png"})"})
                      .httpStatus,
                  200);
    }

    Engine::World world;
    world.log.echoToStderr = false;
    Engine::GameWindow window(
        world, Engine::SceneStyle{},
        Engine::GameWindow::Options{
            .width = 540, .height = 960, .offscreen = true, .spriteAtlas = GOLF_SPRITE_ATLAS});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    std::unique_ptr<BackendConnection> connection;
    Vantor::UI::UILeaderboard* tab = nullptr;
    PlayerData* player = nullptr;
    {
        // PlayerData::Instance() takes no world, so the set-up runs with this world in scope. The
        // frame loops below stand outside such scopes.
        Engine::World::Scope scope(world);
        Engine::GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
        connection = BackendConnection::Embedded(world, settings, &error);
        ASSERT_TRUE(connection && connection->service) << error;
        bool signedIn = false;
        // The callbacks set a local flag by reference and the world is run until it is set. An
        // error is recorded as a failure and leaves the flag false, so the wait below then fails
        // too.
        connection->client->LoginWithCustomId(
            "seed-player-45", false, {}, [&](const Services::LoginResult&) { signedIn = true; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(world.RunUntil([&] { return signedIn; }, 5.f));
        player = PlayerData::Instance();
        player->SetBackend(connection->client);
        // PlayerId() is read only after the sign-in callback has run.
        player->SetPlayfabID(connection->client->PlayerId());
        tab = Vantor::UI::UILeaderboard::Build(world, canvas);
    }
    for (int i = 0; i < 3; ++i) window.Frame(1.f / 60);
    {
        Engine::World::Scope scope(world);
        tab->OnClickGrade();
    }
    // The pictures come from the back-end's own HTTP server.
    Services::BackendHttpServer pictureHost(connection->service);
    // No frame is drawn between the click on the grade tab and this start.
    ASSERT_TRUE(pictureHost.Start("127.0.0.1", port, &error)) << error;
    // Frames on the wall clock while the downloads run.
    auto framesUntil = [&](const std::function<bool()>& done) {
        // The limit is in real time because the downloads come over HTTP, while each frame moves
        // the game on by a fixed sixtieth of a second.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            window.Frame(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The condition is asked once more after the loop, so one met by the last frame still
        // counts. It therefore runs at least twice on success and must stand being repeated.
        return done();
    };
    LeaderBoardEnhancedScroller* list = tab->leaderBoardEnhancedScrollerGrade;
    // Scrolled to the block around the player, with its position row.
    auto cellOf = [&](int rank) -> LeaderBoardCellViewBar* {
        for (size_t i = 0; i < list->Rows().size(); ++i) {
            // A row's index is not taken to be its rank: each row's cell is asked for its number.
            // The cast gives null for a null cell as well as for another kind of view, and both
            // are passed over.
            auto* cell = dynamic_cast<LeaderBoardCellViewBar*>(
                list->scroller->GetCellViewAtDataIndex(static_cast<int>(i)));
            if (cell && cell->Row() && cell->Row()->number == rank) return cell;
        }
        return nullptr;
    };
    auto portrait = [&](int rank) -> Engine::Image* {
        LeaderBoardCellViewBar* cell = cellOf(rank);
        return cell ? cell->Picture("Portrait") : nullptr;
    };
    auto inView = [&](const Engine::Image& i) {
        const Engine::Rect view =
            list->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        const Engine::Rect r = i.rectTransform()->ScreenRect();
        // Only a picture wholly inside the list from top to bottom counts. With a view from 100 to
        // 700, one at y = 660 and 60 high ends at 720 and is left out, since its sampled places
        // might be clipped.
        return r.y >= view.y && r.y + r.height <= view.y + view.height && r.y >= 0;
    };
    // The picture is taken once every row in view shows its download: each one the
    // checks below look at, not only the first to come.
    ASSERT_TRUE(framesUntil([&] {
        if (list->Rows().empty()) return false;
        Engine::World::Scope scope(world);
        // The jump is part of the condition and is repeated at each poll, but only once there are
        // rows to jump to.
        list->scroller->JumpToDataIndex(6);
        // Without this the wait could end with the failed row off the list, and the checks further
        // down follow its pointer.
        if (!portrait(kGone) || !inView(*portrait(kGone))) return false;
        int downloaded = 0;
        for (int rank = 1; rank <= 60; ++rank) {
            Engine::Image* shown = portrait(rank);
            // The failed row never gets a web address as its sprite, so waiting for it would use
            // up the whole time limit.
            if (!shown || rank == kGone || !inView(*shown)) continue;
            // The sprite's name tells the state: it is the picture's address once the download is
            // shown. One row still waiting holds up the whole condition.
            if (!shown->sprite.starts_with("http")) return false;
            ++downloaded;
        }
        return downloaded >= 4;
    })) << "the rows and their pictures did not come";
    // The wait looked at sprite names, not at pixels, so a few more frames are drawn before the
    // picture is saved.
    for (int i = 0; i < 5; ++i) window.Frame(1.f / 60);
    const auto board = Picture("leaderboard-grade.png");
    ASSERT_TRUE(window.SaveScreenshot(board, &error)) << error;
    auto image = Engine::PngFile::Read(board, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_GE(Colours(*image), 12u) << "the picture should not be blank";
    // Each shown row with a downloaded picture draws that picture's pixels in its place.
    int drawnRows = 0;
    for (int rank = 1; rank <= 60; ++rank) {
        Engine::Image* shown = portrait(rank);
        if (!shown || rank == kGone || !inView(*shown)) continue;
        SCOPED_TRACE("rank " + std::to_string(rank));
        // The seeded player with number n is expected at rank n, which lets the rank choose both
        // the address and the reference pixels.
        EXPECT_EQ(shown->sprite, host + Services::PortraitPictures::PathOf(rank));
        for (auto [u, v] : kFlatPlaces)
            EXPECT_TRUE(Near(Inside(*image, *shown, u, v), Served(rank, u, v))) << u << "," << v;
        ++drawnRows;
    }
    // Guards against a loop that skipped every row and so checked nothing.
    EXPECT_GE(drawnRows, 4);
    // The row whose download failed shows the default picture from the atlas.
    ASSERT_TRUE(inView(*portrait(kGone)));
    EXPECT_EQ(portrait(kGone)->sprite, "profile_default_0");
    // Player 9's own portrait must not be there either: the ground colour in the upper right has
    // to differ from the one that portrait would have.
    EXPECT_FALSE(Near(Inside(*image, *portrait(kGone), 0.9f, 0.12f), Served(kGone, 0.9f, 0.12f)));
    EXPECT_TRUE(window.drawer().missingSprites().empty());

    {
        Engine::World::Scope scope(world);
        // Entries count from zero, so index 1 is the player at rank 2, whose picture is expected
        // below.
        const auto entry = tab->leaderBoardEnhancedScrollerGrade->Entries()[1];
        tab->FriendSelect(1, LeaderBoardDataBar{}, entry);
    }
    // The profile popup shows the same download (player 2), without fetching it again.
    Vantor::UI::ProfilePopup* popup = tab->profilePopup.Get();
    ASSERT_TRUE(framesUntil([&] {
        return popup->contextObj->activeSelf() &&
               popup->imagePicture->sprite == host + Services::PortraitPictures::PathOf(2);
    }));
    // Thirty frames are half a second of game time for the popup before its picture is taken.
    for (int i = 0; i < 30; ++i) window.Frame(1.f / 60);
    const auto profile = Picture("leaderboard-profile.png");
    ASSERT_TRUE(window.SaveScreenshot(profile, &error)) << error;
    auto popupShot = Engine::PngFile::Read(profile, &error);
    ASSERT_TRUE(popupShot) << error;
    for (auto [u, v] : kFlatPlaces)
        EXPECT_TRUE(Near(Inside(*popupShot, *popup->imagePicture, u, v), Served(2, u, v)))
            << u << "," << v;
    if (!std::getenv("GOLF_SCREENSHOT_DIR")) {
        std::filesystem::remove(board);
        std::filesystem::remove(profile);
    }
    {
        Engine::World::Scope scope(world);
        // PlayerData still holds the client, so its hold is dropped before the connection itself
        // goes.
        player->backend.reset();
    }
    connection.reset();
}

}  // namespace
