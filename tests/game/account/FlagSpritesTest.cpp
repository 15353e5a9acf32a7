// Every country the game can give a player shows a flag the atlas holds, and its own one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/window/PngFile.h"
#include "engine/window/SpriteAtlas.h"
#include "game/account/FlagSprites.h"
#include "game/account/PlayerCountry.h"
#include "game/net/AIPlayer.h"

namespace {

std::unordered_map<std::string, Engine::SpriteAtlas::Entry> Atlas() {
    std::string picture, error;
    int width = 0, height = 0;
    std::unordered_map<std::string, Engine::SpriteAtlas::Entry> atlas;
    EXPECT_TRUE(
        Engine::SpriteAtlas::ReadIndex(GOLF_SPRITE_ATLAS, picture, width, height, atlas, error))
        << error;
    return atlas;
}

TEST(FlagSprites, EveryCountryOfTheTableHasItsOwnFlagInTheAtlas) {
    const auto atlas = Atlas();
    ASSERT_TRUE(atlas.count(std::string(FlagSprites::kNeutral)));
    int own = 0;
    for (int i = 0; i <= static_cast<int>(PlayerCountry::MY); ++i) {
        const auto country = static_cast<PlayerCountry>(i);
        const std::string code = ToString(country), flag = FlagSprites::Of(i);
        EXPECT_TRUE(atlas.count(flag)) << code << " shows \"" << flag << "\", which is not drawn";
        // BASIC stands for every unknown code; PJ names no country, so no flag is its own.
        const bool neutral = country == PlayerCountry::BASIC || code == "PJ";
        EXPECT_EQ(flag == FlagSprites::kNeutral, neutral) << code << " shows " << flag;
        // A flag is its country's: "flag_" and the code, GB for the table's UK.
        if (!neutral) {
            EXPECT_EQ(flag, "flag_" + (code == "UK" ? std::string("GB") : code));
        }
        own += !neutral;
        const auto& e = atlas.at(flag);
        EXPECT_EQ(e.width * 2, e.height * 3) << flag << " is not drawn at three by two";
    }
    EXPECT_EQ(own, 173);
}

TEST(FlagSprites, TheComputerOpponentsCountriesAllHaveFlags) {
    const auto atlas = Atlas();
    Engine::Random random(7);
    int neutral = 0;
    for (int draw = 0; draw < 3000; ++draw) {
        const std::string code = Vantor::AIPlayer::GetAIPlayerRandomCountry(random);
        const std::string flag = FlagSprites::OfCode(code);
        EXPECT_TRUE(atlas.count(flag)) << code;
        neutral += flag == FlagSprites::kNeutral;
    }
    // Only PJ, one entry of 174, keeps the neutral flag.
    EXPECT_LT(neutral, 60);
}

// The flags are packed smaller than they are drawn: each must be the whole drawing scaled,
// not a corner of it.
TEST(FlagSprites, EachFlagIsPackedWhole) {
    const auto atlas = Atlas();
    const auto picture =
        Engine::PngFile::Read(std::filesystem::path(GOLF_SPRITE_ATLAS).parent_path() / "atlas.png");
    ASSERT_TRUE(picture);
    struct Sample {
        const char* flag;
        float u, v;  // within the flag, 0 to 1
        uint8_t r, g, b;
    } samples[] = {
        {"flag_JP", 0.5f, 0.5f, 0xBC, 0x00, 0x2D},  // the disc in the middle
        {"flag_JP", 0.2f, 0.8f, 0xFF, 0xFF, 0xFF},
        {"flag_DE", 0.5f, 0.1f, 0x00, 0x00, 0x00},  // three bands, top to bottom
        {"flag_DE", 0.5f, 0.5f, 0xDD, 0x00, 0x00},
        {"flag_DE", 0.5f, 0.9f, 0xFF, 0xCE, 0x00},
        {"flag_FR", 0.85f, 0.5f, 0xEF, 0x41, 0x35},  // the fly's band
    };
    for (const Sample& s : samples) {
        const auto& e = atlas.at(s.flag);
        const int x = e.x + static_cast<int>(s.u * e.width),
                  y = e.y + static_cast<int>(s.v * e.height);
        const uint8_t* p = &picture->rgba[(static_cast<size_t>(y) * picture->width + x) * 4];
        EXPECT_NEAR(p[0], s.r, 8) << s.flag << " at " << s.u << ", " << s.v;
        EXPECT_NEAR(p[1], s.g, 8) << s.flag << " at " << s.u << ", " << s.v;
        EXPECT_NEAR(p[2], s.b, 8) << s.flag << " at " << s.u << ", " << s.v;
        EXPECT_EQ(p[3], 255) << s.flag;
    }
}

// Every code a player can come with (the table's, and the two it files at another
// country's place) shows a drawn flag of that country and of no other.
TEST(FlagSprites, EachCountryCodeShowsItsOwnFlag) {
    const auto atlas = Atlas();
    std::vector<std::string> codes = {"AF", "GB"};
    for (int i = 0; i <= static_cast<int>(PlayerCountry::MY); ++i)
        if (static_cast<PlayerCountry>(i) != PlayerCountry::BASIC)
            codes.push_back(ToString(static_cast<PlayerCountry>(i)));
    std::unordered_map<std::string, std::string> shownFor;
    for (const std::string& code : codes) {
        const std::string flag = FlagSprites::OfCode(code);
        EXPECT_TRUE(atlas.count(flag)) << code << " shows \"" << flag << "\", which is not drawn";
        if (code == "PJ") {  // names no country
            EXPECT_EQ(flag, FlagSprites::kNeutral);
            continue;
        }
        const std::string country = code == "UK" ? "GB" : code;
        EXPECT_EQ(flag, "flag_" + country) << code;
        auto [at, fresh] = shownFor.emplace(flag, country);
        EXPECT_TRUE(fresh || at->second == country)
            << code << " shows the flag of " << at->second;
    }
}

TEST(FlagSprites, CodesAreMatchedExactly) {
    struct Case {
        const char* code;
        const char* flag;
    } cases[] = {{"GB", "flag_GB"},    {"UK", "flag_GB"}, {"MY", "flag_MY"},  {"ZW", "flag_ZW"},
                 {"AE", "flag_AE"},    {"us", "flag_UN"}, {"USA", "flag_UN"}, {"UN", "flag_UN"},
                 {"BASIC", "flag_UN"}, {"", "flag_UN"}};
    for (const Case& c : cases) EXPECT_EQ(FlagSprites::OfCode(c.code), c.flag) << c.code;
    EXPECT_FALSE(FlagSprites::IsDrawn("UN"));
    EXPECT_FALSE(FlagSprites::IsDrawn("UK"));
    EXPECT_TRUE(FlagSprites::IsDrawn("GB"));
}

}  // namespace
