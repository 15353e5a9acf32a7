/*
 * Checks the content's map table against the two other places a map must exist: the records in the
 * game settings and the course files on disk. The settings' map names are gathered into sets
 * first, then each card row is looked up in them, so a card naming an unknown map fails under its
 * own row name. A second test feeds the loader an absent file and a broken one, and expects an
 * empty result for both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "game/core/GameSetting.h"
#include "game/core/MapDatas.h"
#include "game/core/MapDefine.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

// The card rows of the content's map table start the games the map records and
// the course files can play.
TEST(MapTable, EveryCardStartsAMapThatHasARecordAndACourse) {
    CoreTestWorld t;
    auto* setting = SingletonComponent<Vantor::GameSetting>::Instance();
    std::optional<MapDatas> datas =
        MapDatas::Load(SourceContent() / Vantor::GameSetting::MapTablesFile, t.world.log);
    // Load gives an empty optional on failure, so the test has to stop here: everything below
    // reads through datas.
    ASSERT_TRUE(datas);
    std::set<std::string> multi, single;
    for (const auto& m : setting->mapInfoList) multi.insert(m.mapName);
    for (const auto& m : setting->singleMapInfoList) single.insert(m.mapName);

    int quick = 0, allIn = 0;
    for (const MapUIData& row : datas->mapUIDatas) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.modeType, EModeType::Multiplay);
        if (row.gameType == EGameType::QuickMatch) {
            ++quick;  // the host picks the map
            EXPECT_TRUE(row.enterTeeName.empty());
            continue;
        }
        EXPECT_EQ(row.gameType, EGameType::Multiplay);
        // The all-in card stands for no single map, so it is counted and skipped before the
        // record, scene and course checks, which it could not pass.
        if (row.enterTeeName == MapDefine::ALL_IN) {
            ++allIn;
            continue;
        }
        EXPECT_TRUE(multi.count(row.enterTeeName));
        // The scene name is the map name plus "_00", so a map "A" must enter scene "A_00".
        EXPECT_EQ(row.enterSceneName, row.enterTeeName + "_00");
        EXPECT_TRUE(std::filesystem::exists(SourceContent() / "courses" /
                                            (row.enterTeeName + ".course.json")));
        EXPECT_LE(row.coursemin, row.coursemax);
        EXPECT_EQ(datas->GetEntryFee(row.enterTeeName), row.entryfee);
        EXPECT_EQ(datas->GetEnterSceneName(row.enterTeeName), row.enterSceneName);
    }
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(allIn, 1);
    // The two extra rows are the quick match and all-in cards. The loop goes from card to record;
    // this count covers the other way, since a recorded map without a card leaves the table one
    // row short.
    EXPECT_EQ(datas->mapUIDatas.size(), multi.size() + 2);

    // Each challenge card is locked by its own challenge's reward time.
    const std::pair<const char*, EEntryfeeCheck> challenges[] = {
        {MapDefine::EASY_WARM_UP, EEntryfeeCheck::EasyWarmUp},
        {MapDefine::MOVING_BALLOONE, EEntryfeeCheck::MovingBalloon},
        {MapDefine::CROSSING_RIVER, EEntryfeeCheck::CrossTheRiver},
        {MapDefine::DESERT_HIGHWAY, EEntryfeeCheck::DesertHighway},
    };
    // The loop below indexes the cards by position, so the sizes must agree first, and the table's
    // order must be the order of this list.
    ASSERT_EQ(datas->singleMapUIData.size(), std::size(challenges));
    for (size_t i = 0; i < std::size(challenges); ++i) {
        const MapUIData& row = datas->singleMapUIData[i];
        EXPECT_EQ(row.enterTeeName, challenges[i].first);
        EXPECT_EQ(row.entryfeeCheck, challenges[i].second);
        EXPECT_EQ(row.gameType, EGameType::Singleplay);
        EXPECT_TRUE(single.count(row.enterTeeName));
    }
    // A map no card plays has no fee and no scene.
    EXPECT_EQ(datas->GetEntryFee("Nowhere"), 0);
    EXPECT_EQ(datas->GetEnterSceneName("Nowhere"), "");
}

TEST(MapTable, AMissingOrDamagedTableGivesNoCards) {
    CoreTestWorld t;
    std::filesystem::path folder = MakeTempFolder();
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(MapDatas::Load(folder / "none.json", t.world.log));
    // The stream is a temporary that closes at the end of this statement, so the unclosed array is
    // on disk before Load reads it.
    std::ofstream(folder / "bad.json") << "[1, 2";
    EXPECT_FALSE(MapDatas::Load(folder / "bad.json", t.world.log));
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(t.world.log.Contains("damaged"));
}

}  // namespace
