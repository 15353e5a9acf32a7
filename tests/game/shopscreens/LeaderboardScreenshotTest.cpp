// The leaderboard tab drawn offscreen over seeded players. GOLF_SCREENSHOT_DIR keeps the
// pictures for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/UILeaderboard.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LeaderboardFunctions.h"
#include "tests/common/BackendPaths.h"

namespace {

std::filesystem::path Picture(const char* name) {
    const char* dir = std::getenv("GOLF_SCREENSHOT_DIR");
    if (dir && *dir) return std::filesystem::path(dir) / name;
    return std::filesystem::temp_directory_path() /
           (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + name);
}

size_t Colours(const Engine::PngFile::Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 6)
        for (int x = 0; x < image.width; x += 6) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return colours.size();
}

TEST(LeaderboardScreenshot, TheGradeBoardAndAProfileAsDrawn) {
    BackendPaths::DataFolder folder;
    Services::BackendServiceSettings settings;
    folder.Use(settings);
    std::string error;
    ASSERT_TRUE(Services::SeedLeaderboardPlayers(settings, 60, &error)) << error;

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
        Engine::World::Scope scope(world);
        Engine::GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
        connection = BackendConnection::Embedded(world, settings, &error);
        bool signedIn = false;
        connection->client->LoginWithCustomId(
            "seed-player-45", false, {}, [&](const Services::LoginResult&) { signedIn = true; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(world.RunUntil([&] { return signedIn; }, 5.f));
        player = PlayerData::Instance();
        player->SetBackend(connection->client);
        player->SetPlayfabID(connection->client->PlayerId());
        tab = Vantor::UI::UILeaderboard::Build(world, canvas);
    }
    for (int i = 0; i < 3; ++i) window.Frame(1.f / 60);
    {
        Engine::World::Scope scope(world);
        tab->OnClickGrade();
    }
    for (int i = 0; i < 30; ++i) window.Frame(1.f / 60);
    ASSERT_FALSE(tab->leaderBoardEnhancedScrollerGrade->Rows().empty());
    // Scrolled to the block around the player, with its position row.
    {
        Engine::World::Scope scope(world);
        tab->leaderBoardEnhancedScrollerGrade->scroller->JumpToDataIndex(6);
    }
    for (int i = 0; i < 5; ++i) window.Frame(1.f / 60);
    const auto board = Picture("leaderboard-grade.png");
    ASSERT_TRUE(window.SaveScreenshot(board, &error)) << error;
    auto image = Engine::PngFile::Read(board, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_GE(Colours(*image), 12u) << "the picture should not be blank";

    {
        Engine::World::Scope scope(world);
        const auto entry = tab->leaderBoardEnhancedScrollerGrade->Entries()[1];
        tab->FriendSelect(1, LeaderBoardDataBar{}, entry);
    }
    for (int i = 0; i < 40; ++i) window.Frame(1.f / 60);
    const auto profile = Picture("leaderboard-profile.png");
    ASSERT_TRUE(window.SaveScreenshot(profile, &error)) << error;
    if (!std::getenv("GOLF_SCREENSHOT_DIR")) {
        std::filesystem::remove(board);
        std::filesystem::remove(profile);
    }
    {
        Engine::World::Scope scope(world);
        player->backend.reset();
    }
    connection.reset();
}

}  // namespace
