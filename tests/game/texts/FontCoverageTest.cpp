// Every text of every language must be drawable with the game's CJK font: a glyph the
// font lacks would show as a box on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "game/texts/ContextSheet.h"

namespace {

constexpr int kLabelSize = 40;        // a typical caption size on the 1080x1920 canvas
constexpr float kLabelWidth = 900.f;  // a popup message box's text width

struct Text {
    std::string where;  // "table/key/column"
    std::string_view text;
};

std::vector<Text> AllTexts() {
    std::vector<Text> out;
    auto add = [&](const char* table, std::string_view key, const char* column,
                   std::string_view text) {
        out.push_back({std::string(table) + "/" + std::string(key) + "/" + column, text});
    };
    auto addRows = [&](const char* table, const auto& sheet) {
        for (const auto& r : sheet) {
            add(table, r.key, "english", r.english);
            add(table, r.key, "korean", r.korean);
            add(table, r.key, "chinese", r.chinese);
            add(table, r.key, "taiwanese", r.taiwanese);
            add(table, r.key, "japanese", r.japanese);
        }
    };
    addRows("popup", ContextSheet::popup);
    addRows("ui", ContextSheet::uI);
    addRows("item", ContextSheet::item);
    for (const auto& r : ContextSheet::achievement) {
        add("achievement", r.key, "englishName", r.englishName);
        add("achievement", r.key, "koreanName", r.koreanName);
        add("achievement", r.key, "chineseName", r.chineseName);
        add("achievement", r.key, "taiwaneseName", r.taiwaneseName);
        add("achievement", r.key, "japaneseName", r.japaneseName);
        add("achievement", r.key, "englishContext", r.englishContext);
        add("achievement", r.key, "koreanContext", r.koreanContext);
        add("achievement", r.key, "chineseContext", r.chineseContext);
        add("achievement", r.key, "taiwaneseContext", r.taiwaneseContext);
        add("achievement", r.key, "japaneseContext", r.japaneseContext);
    }
    return out;
}

class FontCoverage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Engine::Font::Load(Engine::Font::kDefaultPath, kLabelSize, &error);
        ASSERT_NE(font, nullptr) << "cannot open " << Engine::Font::kDefaultPath << ": " << error
                                 << " (install fonts-wqy-microhei)";
    }
    std::shared_ptr<Engine::Font> font;
};

TEST_F(FontCoverage, TheCheckSeesAGlyphTheFontLacks) {
    EXPECT_TRUE(font->MissingGlyphs("골프 球 ボール\n").empty());
    EXPECT_EQ(font->MissingGlyphs("Ball \xF0\x9F\x98\x80"), std::vector<char32_t>{0x1F600});
}

TEST_F(FontCoverage, EveryTextOfEveryLanguageHasAllItsGlyphs) {
    size_t checked = 0;
    for (const Text& t : AllTexts()) {
        if (t.text.empty()) continue;
        ++checked;
        std::vector<char32_t> missing = font->MissingGlyphs(t.text);
        std::ostringstream list;
        for (char32_t cp : missing)
            list << " U+" << std::hex << std::uppercase << static_cast<uint32_t>(cp);
        EXPECT_TRUE(missing.empty()) << t.where << " lacks glyphs:" << list.str();

        // Measured with the real font at label size: something to draw, laid out in lines.
        EXPECT_GT(font->MeasureWidth(t.text, kLabelSize), 0.f) << t.where;
        EXPECT_GE(font->LineCount(t.text, kLabelSize, kLabelWidth), 1) << t.where;
    }
    // 68 + 264 + 59 rows of five cells and 37 of ten, less the 31 rows missing three.
    EXPECT_EQ(checked, (70u + 264u + 62u) * 5u + 37u * 10u - 31u * 3u);
}

}  // namespace
