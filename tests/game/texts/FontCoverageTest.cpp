// Every text of every language must be drawable with the game's CJK font: a glyph the
// font lacks would show as a box on screen. Uses SDL2_ttf directly on the real font file.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/texts/ContextSheet.h"

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kLabelSize = 40;  // a typical caption size on the 1080x1920 canvas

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

// Code points of valid UTF-8 (the generator refuses anything else).
std::vector<uint32_t> CodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

class FontCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font = TTF_OpenFont(kFontPath, kLabelSize);
    }
    static void TearDownTestSuite() {
        if (font) TTF_CloseFont(font);
        font = nullptr;
        TTF_Quit();
    }
    void SetUp() override {
        ASSERT_NE(font, nullptr) << "cannot open " << kFontPath << ": " << TTF_GetError()
                                 << " (install fonts-wqy-microhei)";
    }

    // Characters of `text` the font has no glyph for; line breaks are layout, not glyphs.
    static std::vector<uint32_t> Missing(std::string_view text) {
        std::vector<uint32_t> missing;
        for (uint32_t cp : CodePoints(text))
            if (cp != '\n' && !TTF_GlyphIsProvided32(font, cp)) missing.push_back(cp);
        return missing;
    }

    static TTF_Font* font;
};
TTF_Font* FontCoverage::font = nullptr;

TEST_F(FontCoverage, TheCheckSeesAGlyphTheFontLacks) {
    EXPECT_TRUE(Missing("골프 球 ボール").empty());
    EXPECT_EQ(Missing("Ball \xF0\x9F\x98\x80"), std::vector<uint32_t>{0x1F600});
}

TEST_F(FontCoverage, EveryTextOfEveryLanguageHasAllItsGlyphs) {
    size_t checked = 0;
    for (const Text& t : AllTexts()) {
        if (t.text.empty()) continue;
        ++checked;
        std::vector<uint32_t> missing = Missing(t.text);
        std::ostringstream list;
        for (uint32_t cp : missing) list << " U+" << std::hex << std::uppercase << cp;
        EXPECT_TRUE(missing.empty()) << t.where << " lacks glyphs:" << list.str();

        // Each line measures with the real font at label size.
        std::string text(t.text);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, line.c_str(), &w, &h), 0) << t.where;
            EXPECT_GT(w, 0) << t.where;
            EXPECT_GE(h, kLabelSize / 2) << t.where;
        }
    }
    // 68 + 264 + 59 rows of five cells and 37 of ten, less the 31 rows missing three.
    EXPECT_EQ(checked, (68u + 264u + 59u) * 5u + 37u * 10u - 31u * 3u);
}

}  // namespace
