/*
 * Checks line wrapping, text measuring, glyph lookup and loading against a real font file, which
 * the fixture loads anew for each test. The expected line counts and line texts follow from the
 * glyph widths of that font, so a different default font can change them.
 */
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::Load(Font::kDefaultPath, 40, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_TRUE(font) << error << " (install fonts-wqy-microhei)";
    }
    std::shared_ptr<Font> font;
};

const std::string kEnglish = "The quick brown fox jumps over the lazy dog";
const std::string kKorean = "골프공을 멀리 날려 보세요. 바람을 잘 읽고 힘을 조절하세요!";
const std::string kJapanese = "ボールを遠くへ飛ばそう。風をよく読んでください。";

TEST_F(FontTest, WrappedLineCountsOfEnglishKoreanAndJapanese) {
    struct Case {
        const std::string* text;
        float width;
        int lines;
    };
    // Korean wraps between words, Japanese between any two characters.
    const Case cases[] = {
        {&kEnglish, 2000, 1}, {&kEnglish, 500, 2},  {&kEnglish, 300, 3},
        {&kEnglish, 200, 5},  {&kKorean, 2000, 1},  {&kKorean, 500, 3},
        {&kKorean, 300, 5},   {&kJapanese, 500, 2}, {&kJapanese, 300, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->LineCount(*c.text, 40, c.width), c.lines) << *c.text << " in " << c.width;
        // The right number of lines could still hide one that is too wide, so each line is
        // measured at the size it was wrapped for.
        for (const std::string& line : font->WrapLines(*c.text, 40, c.width))
            EXPECT_LE(font->MeasureWidth(line, 40), c.width) << line;
    }
}

TEST_F(FontTest, WrappingKeepsWordsWholeAndPunctuationWithItsWord) {
    EXPECT_EQ(font->WrapLines(kEnglish, 40, 300),
              (std::vector<std::string>{"The quick brown", "fox jumps over", "the lazy dog"}));
    // "!" never starts a line, even when the word before it fills the line.
    std::vector<std::string> korean = font->WrapLines(kKorean, 40, 200);
    for (const std::string& line : korean) EXPECT_NE(line.front(), '!') << line;
    // The full stop stays with the characters before it instead of standing alone on the last
    // line.
    EXPECT_EQ(font->WrapLines(kJapanese, 40, 300).back(), "さい。");
}

TEST_F(FontTest, LineBreaksAndLongWords) {
    // Empty text still takes up one line.
    EXPECT_EQ(font->LineCount("", 40, 300), 1);
    // Two breaks in a row leave an empty line between them: "a", "", "b".
    EXPECT_EQ(font->LineCount("a\n\nb", 40, 300), 3);
    // A carriage return followed by a line feed is one break, not two.
    EXPECT_EQ(font->LineCount("one\r\ntwo", 40, 300), 2);
    // A word wider than the line breaks between letters and loses nothing.
    std::vector<std::string> parts = font->WrapLines("Supercalifragilisticexpialidocious", 40, 200);
    // Without this check the comparison below would also pass for a word that was never broken.
    ASSERT_GE(parts.size(), 2u);
    std::string joined;
    for (const std::string& p : parts) joined += p;
    EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
}

TEST_F(FontTest, WidthGrowsWithSizeAndIsTheWidestLine) {
    float small = font->MeasureWidth("Hello", 20);
    float large = font->MeasureWidth("Hello", 40);
    EXPECT_GT(small, 0);
    // Twice the size gives about twice the width; up to 3 units of difference are accepted.
    EXPECT_NEAR(large, 2 * small, 3);
    // "Hello" is wider than "Hi", so the first line adds nothing to the result.
    EXPECT_EQ(font->MeasureWidth("Hi\nHello", 40), large);
    EXPECT_EQ(font->MeasureWidth("", 40), 0);
    EXPECT_GT(font->LineHeight(40), 40);
}

TEST_F(FontTest, ReportsTheGlyphsItLacksOnceEach) {
    EXPECT_TRUE(font->HasGlyph(U'골'));
    EXPECT_TRUE(font->HasGlyph(U'球'));
    EXPECT_FALSE(font->HasGlyph(0x1F600));
    // Line breaks and tabs are not reported as missing.
    EXPECT_TRUE(font->MissingGlyphs("골프 球 ボール\nline\ttab").empty());
    // One missing character occurs twice in the text but is listed once, and the list keeps the
    // order of first appearance.
    EXPECT_EQ(font->MissingGlyphs("a\xF0\x9F\x98\x80 b \xF0\x9F\x98\x80 \xF0\x9F\x8F\x8C"),
              (std::vector<char32_t>{0x1F600, 0x1F3CC}));
}

TEST(FontLoad, AMissingOrBrokenFileIsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 20, &error), nullptr);
    // The reason has to name the path, so that a failed load can be traced to its file.
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // This file exists for other purposes than fonts, and the call also leaves out the error
    // argument, which is optional.
    EXPECT_EQ(Font::Load("/etc/hostname", 20), nullptr);
}

}  // namespace
