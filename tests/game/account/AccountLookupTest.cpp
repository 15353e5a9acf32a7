// The account's small tables: country codes to flags, rank badges by score, picture frames
// and the map rows a player may enter.
#include <set>

#include "game/core/ContentRoot.h"
#include "tests/common/SourceTree.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

// Needs no back-end: the tables are read straight from PlayerData, so these are plain TEST_F cases
// that run once.
class AccountLookupTest : public testing::Test {
protected:
    void SetUp() override {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        AccountScreens::Register(world, screens);
        ContentRoot::Set(world, SourceContent());  // the map rows of the content's table
        player = PlayerData::Instance();
    }
    // Members are destroyed in reverse order, so the scope closes first, then the World goes, and
    // the screens it was given outlive both. Keep this order.
    FakeScreens screens;
    Engine::World world;
    Engine::World::Scope scope{world};
    PlayerData* player = nullptr;
};

TEST_F(AccountLookupTest, CountryCodesGiveTheirFlags) {
    struct Case {
        const char* code;
        PlayerCountry flag;
        int index;
    };
    // Only exact upper-case codes match. GB and UK share flag 55, AF takes Brazil's 23, and lower
    // case, an empty code or a third letter fall back to BASIC, 173.
    const Case cases[] = {
        {"US", PlayerCountry::US, 162},     {"KR", PlayerCountry::KR, 83},
        {"MY", PlayerCountry::MY, 174},     {"GB", PlayerCountry::UK, 55},
        {"UK", PlayerCountry::UK, 55},      {"AF", PlayerCountry::BR, 23},
        {"AE", PlayerCountry::AE, 0},       {"ZW", PlayerCountry::ZW, 172},
        {"us", PlayerCountry::BASIC, 173},  {"", PlayerCountry::BASIC, 173},
        {"USA", PlayerCountry::BASIC, 173}, {"BASIC", PlayerCountry::BASIC, 173},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPlayerCountry(c.code), c.flag) << c.code;
        // The number matters as well as the name, because the screens receive the flag as an int;
        // reordering the enum would show other flags.
        EXPECT_EQ(static_cast<int>(GetPlayerCountry(c.code)), c.index) << c.code;
    }
    EXPECT_STREQ(ToString(PlayerCountry::VN), "VN");
    EXPECT_STREQ(ToString(PlayerCountry::BASIC), "BASIC");
}

// One call feeds three places: the code is stored as given, playerCountry takes the strict match,
// and the top bar takes the wider one. GB is therefore stored as 173 but shown as 55, while VN is
// 168 in both.
TEST_F(AccountLookupTest, TheOwnCountryKeepsTheCodeAndItsStrictFlag) {
    EXPECT_EQ(player->playerCountry, PlayerCountry::KR);
    struct Case {
        const char* code;
        int stored;  // playerCountry: no extra codes
        int shown;   // the top bar's flag
    };
    const Case cases[] = {{"GB", 173, 55}, {"AF", 173, 23}, {"VN", 168, 168}, {"xx", 173, 173}};
    for (const auto& c : cases) {
        player->SetPlayerCountry(c.code);
        EXPECT_EQ(player->playerInfoData.countryCode, c.code);
        EXPECT_EQ(static_cast<int>(player->playerCountry), c.stored) << c.code;
        EXPECT_EQ(screens.shownFlag, c.shown) << c.code;
    }
}

TEST_F(AccountLookupTest, RankBadgesAndPictureFrames) {
    // A badge holds from its own score up to the next row's: 299 is still low and 300 is mid.
    // Scores under the first row's 100, even negative ones, get the first badge.
    player->rankInfoArr = {{"low", 100.f}, {"mid", 300.f}, {"top", 1000.f}};
    const std::pair<int, const char*> ranks[] = {{-5, "low"},  {0, "low"},   {299, "low"},
                                                 {300, "mid"}, {999, "mid"}, {1000, "top"},
                                                 {5000, "top"}};
    for (const auto& [score, badge] : ranks) EXPECT_EQ(player->GetRankImage(score), badge) << score;

    // Entry 0 stands in for an empty frame, as at 2, and for a rank outside the list, as at 4 and
    // -1.
    player->pictureFrames = {"default", "first", "", "third"};
    const std::pair<int, const char*> frames[] = {{0, "default"}, {1, "first"},   {2, "default"},
                                                  {3, "third"},   {4, "default"}, {-1, "default"}};
    for (const auto& [rank, frame] : frames)
        EXPECT_EQ(player->GetPictureFrame(rank), frame) << rank;
    player->SetGradeRankNumber(3);
    EXPECT_EQ(player->GetMyPictureFrame(), "third");
}

// A tee name without a row gives a fee of 0 and an empty scene name, so callers must not read 0 as
// a free map.
TEST_F(AccountLookupTest, MapRowsByTeeName) {
    EXPECT_EQ(player->GetEntryFee("PalmPoint"), 100);
    EXPECT_EQ(player->GetEntryFee("ChampionsValley"), 50000);
    EXPECT_EQ(player->GetEnterSceneName("Discovery"), "Discovery_00");
    EXPECT_EQ(player->GetEntryFee("Nowhere"), 0);
    EXPECT_EQ(player->GetEnterSceneName("Nowhere"), "");
}

TEST_F(AccountLookupTest, ARandomMapIsOneThePlayersMayEnter) {
    // Rows the draw must skip: no name, and the two entries that are no map.
    MapUIData unnamed;
    unnamed.enterTeeName = "Hidden";
    player->mapUIDatas.push_back(unnamed);
    // Gathers the distinct results of 200 draws, so each check compares the whole set of reachable
    // maps instead of one random pick. A map with a fair chance is practically never missed.
    const auto draws = [&](const std::function<std::string()>& draw) {
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) seen.insert(draw());
        return seen;
    };
    using Names = std::set<std::string>;
    // Requirements met exactly still qualify; the free practice range and the quick match
    // are no 1-vs-1 map.
    EXPECT_EQ(draws([&] { return player->GetEnterTeeName(0, 100); }), Names{"PalmPoint"});
    EXPECT_EQ(draws([&] { return player->GetEnterTeeName(100, 300); }),
              (Names{"PalmPoint", "Discovery"}));
    // One less in the second figure, 299 in place of 300, drops Discovery and leaves PalmPoint.
    EXPECT_EQ(draws([&] { return player->GetEnterTeeName(100, 299); }), Names{"PalmPoint"});
    EXPECT_EQ(draws([&] { return player->GetEnterTeeNameByScore(199); }),
              (Names{"PalmPoint", "Discovery"}));
    // Here only the fee limits the draw, so 500 also admits AngelMounds.
    EXPECT_EQ(draws([&] { return player->GetEnterTeeMapByEntryFee(500); }),
              (Names{"PalmPoint", "Discovery", "AngelMounds"}));
    // Nobody can enter anything: an empty name, said in the log.
    EXPECT_EQ(player->GetEnterTeeName(0, 99), "");
    EXPECT_EQ(player->GetEnterTeeMapByEntryFee(0), "");
    EXPECT_TRUE(world.log.Contains("No map to enter"));
    // With no rows at all even a high score gives the empty name.
    player->mapUIDatas.clear();
    EXPECT_EQ(player->GetEnterTeeNameByScore(5000), "");
}

}  // namespace
}  // namespace AccountTest
