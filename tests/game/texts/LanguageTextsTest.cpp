/*
 * Pins the lookups of LanguageTexts to literal cells of its tables, so a changed text has to be
 * changed here too. An instance answers from maps that Setup fills from one language column;
 * before Setup it gives empty text, or the item name passed in. A further Setup on the same
 * instance swaps the column. The static functions at the end take a language and a row position
 * instead and need no instance.
 */
#include <gtest/gtest.h>

#include "game/texts/LanguageTexts.h"

namespace {

// Plain ints, the form in which GetItemDisplayName takes its category. The first line holds
// categories whose rows are looked up below; the second holds ones without rows, which serve the
// fallback checks.
constexpr int kDriver = 3, kBall = 2, kAvatar = 1, kCurrency = 4, kGolftee = 5;
constexpr int kNone = 0, kTime = 6, kDrop = 7;

// Casts any number, so that a test can pass codes for which the tables have no column, such as 14
// or -3.
SystemLanguage Code(int n) {
    return static_cast<SystemLanguage>(n);
}

TEST(LanguageTexts, BeforeSetupLookupsAnswerWithoutTables) {
    LanguageTexts texts;
    EXPECT_FALSE(texts.IsInit());
    EXPECT_EQ(texts.GetUIText("YES"), "");
    EXPECT_EQ(texts.GetPopupText("PLAYER_TURN"), "");
    // An item lookup that finds nothing returns the name it was given; the other lookups return
    // empty text.
    EXPECT_EQ(texts.GetItemDisplayName("ROOKIE", kDriver), "ROOKIE");
    EXPECT_EQ(texts.GetItemGrade("t3"), "");
}

// Which language is recorded, and which column the maps are filled from.
TEST(LanguageTexts, SetupRecordsEnglishOrKoreanAndFillsTheRequestedColumn) {
    struct Case {
        int code;
        // What Language() answers afterwards. It is 23 for Korean and 10 for the other codes here,
        // even where the texts come from another column.
        int recorded;
        std::string_view yes;  // UI "YES" in the column the code selects
    };
    // Code 22 shows the split: the recorded language is 10, English, yet YES reads はい from the
    // Japanese column. Codes 14, 0 and -3 select no column of their own and end up with the
    // English one.
    const Case cases[] = {
        {10, 10, "YES"}, {23, 23, "예"},  {22, 10, "はい"}, {6, 10, "是"},   {40, 10, "是"},
        {41, 10, "是"},  {14, 10, "YES"}, {0, 10, "YES"},   {-3, 10, "YES"},
    };
    for (const Case& c : cases) {
        LanguageTexts texts;
        texts.Setup(Code(c.code));
        EXPECT_TRUE(texts.IsInit()) << c.code;
        EXPECT_EQ(static_cast<int>(texts.Language()), c.recorded) << c.code;
        EXPECT_EQ(texts.GetUIText("YES"), c.yes) << c.code;
    }
    // True for the two languages that Setup records as themselves. Japanese and Chinese have
    // columns but still answer false.
    EXPECT_TRUE(LanguageTexts::IsUsedLanguage(SystemLanguage::English));
    EXPECT_TRUE(LanguageTexts::IsUsedLanguage(SystemLanguage::Korean));
    EXPECT_FALSE(LanguageTexts::IsUsedLanguage(SystemLanguage::Japanese));
    EXPECT_FALSE(LanguageTexts::IsUsedLanguage(SystemLanguage::ChineseSimplified));
}

// A handful of keys from each table in all five languages.
TEST(LanguageTexts, LookupsInAllFiveLanguages) {
    struct Case {
        SystemLanguage code;
        std::string_view coin, turn, tip1, grade, comet;
    };
    const Case cases[] = {
        {SystemLanguage::English, "COIN", "{0}'s Turn",
         "Pull the ball all the way down for full power.", "HERO", "COMET"},
        {SystemLanguage::Korean, "코인", "{0}의 차례",
         "볼을 끝까지 당기면 최대 파워로 칠 수 있습니다.", "영웅", "코멧"},
        {SystemLanguage::ChineseSimplified, "金币", "轮到{0}", "把球拉到底就能获得最大力度。",
         "英雄", "彗星"},
        {SystemLanguage::ChineseTraditional, "金幣", "輪到{0}", "把球拉到底就能獲得最大力道。",
         "英雄", "彗星"},
        {SystemLanguage::Japanese, "コイン", "{0}のターン",
         "ボールを一番下まで引くと最大パワーになります。", "ヒーロー", "コメット"},
    };
    // One instance runs through all the cases, so a cell left over from the previous language
    // would fail the next one.
    LanguageTexts texts;
    for (const Case& c : cases) {
        texts.Setup(c.code);  // each Setup replaces the previous column at once
        // The expectations below do not print the case, so the trace adds the language to a
        // failure.
        SCOPED_TRACE(SystemLanguageName(c.code));
        EXPECT_EQ(texts.GetUIText("COIN"), c.coin);
        EXPECT_EQ(texts.GetPopupText("PLAYER_TURN"), c.turn);
        EXPECT_EQ(texts.GetPopupText("TIP_1"), c.tip1);
        EXPECT_EQ(texts.GetItemGrade("t3"), c.grade);
        EXPECT_EQ(texts.GetItemDisplayName("COMET", kBall), c.comet);
        // Item, currency and button names agree across tables.
        EXPECT_EQ(texts.GetItemDisplayName("COIN", kCurrency), texts.GetUIText("COIN"));
        EXPECT_EQ(texts.GetItemDisplayName("JEWEL", kCurrency), texts.GetUIText("JEWEL"));
    }
}

// The three keys have different simplified and traditional cells, which the EXPECT_NE needs. YES
// would not do, since both columns hold 是 for it.
TEST(LanguageTexts, ChineseCodesShareASimplifiedColumn) {
    LanguageTexts a, b, c;
    a.Setup(SystemLanguage::Chinese);
    b.Setup(SystemLanguage::ChineseSimplified);
    c.Setup(SystemLanguage::ChineseTraditional);
    for (const char* key : {"POPUP_GAME_QUIT", "HAS_UPDATE", "SERVER_MAINTANENCE"}) {
        EXPECT_EQ(a.GetPopupText(key), b.GetPopupText(key)) << key;
        EXPECT_NE(b.GetPopupText(key), c.GetPopupText(key)) << key;
    }
}

TEST(LanguageTexts, MissingKeysAndEmptyCells) {
    LanguageTexts texts;
    texts.Setup(SystemLanguage::English);
    EXPECT_EQ(texts.GetUIText("NO_SUCH_KEY"), "");
    // UI keys are matched with their case: the lower-case spelling misses, the upper-case one on
    // the next line hits.
    EXPECT_EQ(texts.GetUIText("upgrade available"), "");
    EXPECT_EQ(texts.GetUIText("UPGRADE AVAILABLE"), "UPGRADE AVAILABLE");
    EXPECT_EQ(texts.GetPopupText("WIND"), "");  // a UI key, not a popup key
    EXPECT_EQ(texts.GetItemDisplayName("NOBODY", kAvatar), "NOBODY");
    EXPECT_EQ(texts.GetItemGrade("t9"), "");
    EXPECT_EQ(texts.GetItemGrade(""), "");

    // For popup and UI texts an empty cell cannot be told from a missing key, as both give "".
    // Only the item lookup shows the difference.
    texts.Setup(SystemLanguage::Japanese);
    EXPECT_EQ(texts.GetPopupText("TUTORIAL_QUIT"), "");
    EXPECT_EQ(texts.GetUIText("MY_TURN"), "");
    // An empty cell is the answer, not the name passed in.
    EXPECT_EQ(texts.GetItemDisplayName("BIO", kDriver), "");
    EXPECT_EQ(texts.GetItemDisplayName("NITRO", kDriver), "ニトロ");

    // The same keys have text in Korean, so the empty answers above came from the Japanese cells
    // and not from absent rows.
    texts.Setup(SystemLanguage::Korean);
    EXPECT_EQ(texts.GetPopupText("TUTORIAL_QUIT"), "튜토리얼을 건너뛰시겠습니까?");
    EXPECT_EQ(texts.GetItemDisplayName("BIO", kDriver), "바이오");
}

TEST(LanguageTexts, ItemKeysUpperCaseTheCategoryOnly) {
    LanguageTexts texts;
    texts.Setup(SystemLanguage::English);
    EXPECT_EQ(texts.GetItemDisplayName("ROOKIE", kDriver), "ROOKIE");
    // The name goes into the key as it is, so the lower-case one misses and comes back unchanged.
    EXPECT_EQ(texts.GetItemDisplayName("rookie", kDriver), "rookie");
    // The blank at the end belongs to the cell and is not trimmed.
    EXPECT_EQ(texts.GetItemDisplayName("VROOM", kDriver), "VROOM ");
    // Text and name differ here, which proves that a row was found; an answer equal to the name
    // could also be the fallback.
    EXPECT_EQ(texts.GetItemDisplayName("JEWEL", kCurrency), "GEM");
    EXPECT_EQ(texts.GetItemDisplayName("HAPPY", kGolftee), "HAPPY");
    // Categories without rows always give the name.
    for (int category : {kNone, kTime, kDrop, 42})
        EXPECT_EQ(texts.GetItemDisplayName("DRIVER", category), "DRIVER") << category;
    EXPECT_EQ(texts.GetItemGrade("t3"), "HERO");
    // Grades, unlike item names, are found in either case.
    EXPECT_EQ(texts.GetItemGrade("T3"), "HERO");
    EXPECT_EQ(LanguageTexts::CategoryName(5), "GOLFTEE");
    // A number without a category name is written out in digits.
    EXPECT_EQ(LanguageTexts::CategoryName(9), "9");
}

// Positions count rows from 0 and the calls are static, so no Setup comes first. The numbers are
// tied to the row order: a row inserted before position 35 would move "First Win" and break these
// checks.
TEST(LanguageTexts, CellsByPosition) {
    EXPECT_EQ(LanguageTexts::GetAchievTitleLanguage(SystemLanguage::English, 0), "Sign Up");
    EXPECT_EQ(LanguageTexts::GetAchievDescLanguage(SystemLanguage::English, 1),
              "10 wins in multiplayer");
    EXPECT_EQ(LanguageTexts::GetAchievTitleLanguage(SystemLanguage::Korean, 35), "첫 승리");
    EXPECT_EQ(LanguageTexts::GetAchievTitleLanguage(SystemLanguage::ChineseTraditional, 35),
              "首勝");
    // A code without a column reads the English cell, as it does in Setup.
    EXPECT_EQ(LanguageTexts::GetAchievTitleLanguage(Code(14), 35), "First Win");
    EXPECT_EQ(LanguageTexts::GetAchievTitleLanguage(SystemLanguage::English, 37), "");
    EXPECT_EQ(LanguageTexts::GetAchievDescLanguage(SystemLanguage::Japanese, 37), "");

    EXPECT_EQ(LanguageTexts::GetPopupLanguage(SystemLanguage::Korean, 0),
              "계정을 찾을 수 없습니다.");
    EXPECT_EQ(LanguageTexts::GetUILanguage(SystemLanguage::English, 0),
              "Welcome to Vantor! Tap to start");
    EXPECT_EQ(LanguageTexts::GetItemLanguage(SystemLanguage::English, 58), "LEGEND");
    // Past the end: empty rather than a read outside the table.
    EXPECT_EQ(LanguageTexts::GetItemLanguage(SystemLanguage::English, 62), "");
}

TEST(LanguageTexts, LanguageNames) {
    EXPECT_EQ(SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Korean), "Korean");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    // A code without a name comes back as its decimal digits.
    EXPECT_EQ(SystemLanguageName(Code(14)), "14");
}

}  // namespace
