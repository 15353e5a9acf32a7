/*
 * Pins the content and lookup rules of the four text tables in ContextSheet. Rows are reached by
 * index, by exact key, by iteration or by a random draw. Row counts and positions are checked as
 * strictly as the texts, since an inserted or removed row moves those behind it. Cells may be
 * empty only in the Chinese, Taiwanese and Japanese columns, and only in the rows the tests work
 * out. The tests only read the tables, so they do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/texts/ContextSheet.h"

namespace {

TEST(ContextSheet, TablesHaveTheirRowCountsAndRealFirstRows) {
    // Adding or dropping a row changes these counts and also the total in FontCoverageTest, which
    // is built from the same four numbers.
    EXPECT_EQ(ContextSheet::popup.Length(), 70u);
    EXPECT_EQ(ContextSheet::uI.Length(), 264u);
    EXPECT_EQ(ContextSheet::achievement.Length(), 37u);
    EXPECT_EQ(ContextSheet::item.Length(), 62u);

    EXPECT_EQ(ContextSheet::popup[0].key, "ACOUNT_NOT_FOUND");
    EXPECT_EQ(ContextSheet::uI[0].key, "TUTORIAL_1");
    EXPECT_EQ(ContextSheet::achievement[0].key, "FinallyYouSignedIn");
    EXPECT_EQ(ContextSheet::item[0].key, "DRIVER_NAME_DRIVER");
}

// Positions matter: callers index the tables, and achievement record i takes row i.
TEST(ContextSheet, KeysSitAtTheirPositions) {
    struct Case {
        const char* table;
        size_t index;
        std::string_view key;
    };
    // Pairs at both ends of a numbered run catch a shift inside it: TIP_1 at 30 and TIP_20 at 49
    // leave room for exactly twenty rows. Odd spellings and inner or trailing spaces are part of
    // the keys.
    const Case cases[] = {
        {"popup", 9, "HAS_UPDATE"},
        {"popup", 10, "SERVER_MAINTANENCE"},
        {"popup", 24, "TUTORIAL_1"},
        {"popup", 30, "TIP_1"},
        {"popup", 49, "TIP_20"},
        {"popup", 50, "BUY_ITEM_WARNING"},
        {"popup", 60, "POPUP_MAP_WARINING"},
        {"popup", 67, "ADVIDEO_NOTLOAD"},
        {"ui", 8, "WIND"},
        {"ui", 106, "VIDEO_SHARE_POPUP_ CONTENTS"},
        {"ui", 148, "UPGRADE AVAILABLE"},
        {"ui", 149, "MAX UPGRADE"},
        {"ui", 175, "MULTIPLAY_MAPUI_INDEX_0"},
        {"ui", 187, "MULTIPLAY_MAPUI_INDEX_12"},
        {"ui", 197, "MULTIPLAY_MAPUI_TRAINING1"},
        {"ui", 198, "MULTIPLAY_MAPUI_STAGE10"},
        {"ui", 263, "QULITY_MODE"},
        {"achievement", 3, "GoodByeToNewbie"},
        {"achievement", 10, "ToReachTheHigher"},
        {"achievement", 26, "PrinceOfLongShot"},
        {"achievement", 36, "BeginnersLuck "},
        {"item", 16, "DRIVER_NAME_VROOM"},
        {"item", 25, "DRIVER_NAME_LEGENDARY"},
        {"item", 26, "GOLFTEE_NAME_GOLFTEE"},
        {"item", 33, "AVATAR_NAME_CADDIE"},
        {"item", 42, "BALL_NAME_BALL"},
        {"item", 52, "CURRENCY_NAME_JEWEL"},
        {"item", 58, "GRADE_T5"},
    };
    for (const Case& c : cases) {
        std::string_view key;
        // Copied into a std::string so that == compares characters, not pointers. A table name
        // matching none of the branches leaves key empty, and the comparison below then fails.
        std::string table = c.table;
        if (table == "popup") key = ContextSheet::popup[c.index].key;
        if (table == "ui") key = ContextSheet::uI[c.index].key;
        if (table == "achievement") key = ContextSheet::achievement[c.index].key;
        if (table == "item") key = ContextSheet::item[c.index].key;
        EXPECT_EQ(key, c.key) << c.table << " row " << c.index;
    }
}

TEST(ContextSheet, KeysAreExactAndUniquePerTable) {
    // A set drops repeats, so its size equals the row count only when no key occurs twice within
    // that table.
    auto unique = [](const auto& sheet) {
        std::set<std::string_view> keys;
        for (const auto& row : sheet) keys.insert(row.key);
        return keys.size() == sheet.Length();
    };
    EXPECT_TRUE(unique(ContextSheet::popup));
    EXPECT_TRUE(unique(ContextSheet::uI));
    EXPECT_TRUE(unique(ContextSheet::achievement));
    EXPECT_TRUE(unique(ContextSheet::item));

    EXPECT_TRUE(ContextSheet::uI.ContainsKey("UPGRADE AVAILABLE"));
    EXPECT_FALSE(ContextSheet::uI.ContainsKey("UPGRADEAVAILABLE"));
    EXPECT_FALSE(ContextSheet::uI.ContainsKey("upgrade available"));
    EXPECT_TRUE(ContextSheet::achievement.ContainsKey("BeginnersLuck "));
    EXPECT_FALSE(ContextSheet::achievement.ContainsKey("BeginnersLuck"));
    // The table's own key has a space after POPUP_, so this spelling finds nothing. Find then
    // answers nullptr, unlike an index past the end, which gives an empty row.
    EXPECT_EQ(ContextSheet::uI.Find("VIDEO_SHARE_POPUP_CONTENTS"), nullptr);
    EXPECT_EQ(ContextSheet::popup.Find("NO_SUCH_KEY"), nullptr);

    // The same key in two tables holds two texts.
    EXPECT_EQ(ContextSheet::popup.Find("TUTORIAL_1")->english, "Drag to the opposite side");
    EXPECT_EQ(ContextSheet::uI.Find("TUTORIAL_1")->english, "Welcome to Vantor! Tap to start");
    for (const char* key : {"TUTORIAL_2", "TUTORIAL_6", "BUY_ITEM_WARNING"}) {
        ASSERT_NE(ContextSheet::popup.Find(key), nullptr) << key;
        ASSERT_NE(ContextSheet::uI.Find(key), nullptr) << key;
    }
}

TEST(ContextSheet, EnglishTextsAsTheGameShowsThem) {
    // Line breaks, trailing spaces and {0} placeholders are stored raw, so tidying a text in the
    // table breaks these checks.
    EXPECT_EQ(ContextSheet::popup.Find("HAS_UPDATE")->english,
              "New updates are available.\n Please update. ");
    EXPECT_EQ(ContextSheet::popup.Find("PLAYER_TURN")->english, "{0}'s Turn");
    EXPECT_EQ(ContextSheet::popup.Find("USERINVENTORY_ERROR")->english,
              "Network error. Please restart the app. ");
    EXPECT_EQ(ContextSheet::uI.Find("RWARD_AD_TIME")->english, "Save\n{0} mins");
    EXPECT_EQ(ContextSheet::uI.Find("WIND_REGIST")->english, "WIND REGISTANCE");
    EXPECT_EQ(ContextSheet::uI.Find("REWARD_VIDEO_INFO")->english,
              "To activate reward, \nYou MUST complete previous reward and Play 1 time in any "
              "hole.");
    EXPECT_EQ(ContextSheet::item.Find("DRIVER_NAME_VROOM")->english, "VROOM ");
    EXPECT_EQ(ContextSheet::item.Find("CURRENCY_NAME_JEWEL")->english, "GEM");
    EXPECT_EQ(ContextSheet::item.Find("GRADE_T1")->english, "BASIC");
    EXPECT_EQ(ContextSheet::achievement[10].englishName, " Higher Goal");
    EXPECT_EQ(ContextSheet::achievement[8].englishName, "You\u2019re too nice");
    EXPECT_EQ(ContextSheet::achievement[23].englishContext,
              "Use Pierrot   50 times in multiplayer");
    EXPECT_EQ(ContextSheet::achievement[36].englishContext,
              "A reward when you completed the first rounding. ");

    // Every item row but two reads in English as the part of its key after "_NAME_".
    for (const auto& row : ContextSheet::item) {
        // The marker is six characters long, hence at + 6 below: in BALL_NAME_BALL it starts at 4,
        // and the rest from 10 is BALL. Keys without it, such as GRADE_T5, are skipped.
        auto at = row.key.find("_NAME_");
        if (at == std::string_view::npos || row.key == "DRIVER_NAME_VROOM" ||
            row.key == "CURRENCY_NAME_JEWEL")
            continue;
        EXPECT_EQ(row.english, row.key.substr(at + 6)) << row.key;
    }
}

// Texts missing in Chinese and Japanese are empty in exactly the rows that lack them;
// every other cell, and every achievement cell, holds a text.
TEST(ContextSheet, EmptyCellsAreExactlyTheMissingTranslations) {
    // Compares both ways: a listed row that has a translation fails, and so does an unlisted row
    // without one. English and Korean must be filled even in listed rows.
    auto check = [](const auto& sheet, const std::set<std::string_view>& missing) {
        for (const auto& row : sheet) {
            bool lacks = missing.count(row.key) > 0;
            EXPECT_FALSE(row.english.empty()) << row.key;
            EXPECT_FALSE(row.korean.empty()) << row.key;
            EXPECT_EQ(row.chinese.empty(), lacks) << row.key;
            EXPECT_EQ(row.taiwanese.empty(), lacks) << row.key;
            EXPECT_EQ(row.japanese.empty(), lacks) << row.key;
        }
    };
    check(ContextSheet::popup, {"TUTORIAL_QUIT", "USERINVENTORY_ERROR", "ERROR_LOGIN_TITLE"});

    std::set<std::string_view> ui;
    bool inRange = false;
    for (const auto& row : ContextSheet::uI) {
        // The flag goes on at UPGRADE_DRIVER and is never cleared, so the run reaches the last
        // row. The chest rows are left out because they have all their translations.
        if (row.key == "UPGRADE_DRIVER") inRange = true;
        bool chest = row.key == "CHEST" || row.key == "SILVERCHEST" || row.key == "GOLDCHEST" ||
                     row.key == "PLATINUMCHEST";
        if (inRange && !chest) ui.insert(row.key);
    }
    // Guards the set itself: a renamed start key would leave it empty. With 3 popup and 12 item
    // rows, these 16 make the 31 that FontCoverageTest subtracts.
    EXPECT_EQ(ui.size(), 16u);
    EXPECT_EQ(ContextSheet::uI[ContextSheet::uI.Length() - 1].key, "QULITY_MODE");
    check(ContextSheet::uI, ui);

    std::set<std::string_view> items;
    bool drivers = false;
    for (const auto& row : ContextSheet::item) {
        if (row.key == "DRIVER_NAME_BIO") drivers = true;
        // Cleared before the insert, so the tee row stays out. It sits at index 26, so the twelve
        // collected rows are 14 to 25.
        if (row.key == "GOLFTEE_NAME_GOLFTEE") drivers = false;
        if (drivers) items.insert(row.key);
    }
    EXPECT_EQ(items.size(), 12u);
    check(ContextSheet::item, items);

    for (const auto& row : ContextSheet::achievement) {
        for (std::string_view cell :
             {row.englishName, row.koreanName, row.chineseName, row.taiwaneseName, row.japaneseName,
              row.englishContext, row.koreanContext, row.chineseContext, row.taiwaneseContext,
              row.japaneseContext})
            EXPECT_FALSE(cell.empty()) << row.key;
    }
}

TEST(ContextSheet, IndexPastTheEndGivesAnEmptyRow) {
    // Valid indices are 0 to 36. An index past them yields a row of empty texts, and achievement
    // records beyond the table accordingly end up with empty titles.
    const auto& past = ContextSheet::achievement[37];
    EXPECT_TRUE(past.key.empty());
    EXPECT_TRUE(past.englishName.empty());
    EXPECT_TRUE(ContextSheet::uI[100000].english.empty());
    EXPECT_EQ(ContextSheet::item.ToArray().size(), 62u);
}

TEST(ContextSheet, RandomRowStaysInTheTable) {
    // The fixed seed keeps the draws repeatable. 500 draws over 37 rows average about 13 each, so
    // asking for more than 30 different rows leaves a wide margin.
    Engine::Random random(7);
    std::set<std::string_view> seen;
    for (int i = 0; i < 500; ++i) {
        const auto& row = ContextSheet::achievement.Random(random);
        ASSERT_FALSE(row.key.empty());
        seen.insert(row.key);
    }
    EXPECT_GT(seen.size(), 30u);
}

}  // namespace
