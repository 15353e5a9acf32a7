/*
 * Checks how a text label is measured, wrapped and split into styled runs. Labels come from one
 * helper and are then changed in place, so the tests also require counts and widths to follow
 * later changes of rectangle, text, size and overflow mode. The markup parser is tested alone from
 * a table, then through a label whose untagged twin supplies the expected lines and widths.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

class Labels : public UiFixture {
protected:
    // Every call makes a canvas of its own, so two labels in one test never share a parent.
    Text* MakeText(const std::string& s, float width, int size) {
        Canvas* c = MakeCanvas("C");
        GameObject* g = CreateUiObject(world, "Label", &c->gameObject());
        g->GetComponent<RectTransform>()->SetSizeDelta({width, 200});
        auto* t = g->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
};

TEST_F(Labels, LineCountsOfEnglishAndKoreanFollowTheRectangle) {
    Text* en = MakeText("The quick brown fox jumps over the lazy dog", 300, 40);
    ASSERT_TRUE(en->ResolvedFont()) << "install fonts-wqy-microhei";
    EXPECT_EQ(en->lineCount(), 3);
    // The same label is resized rather than remade, so a count kept from the 300-unit width would
    // fail here.
    en->GetComponent<RectTransform>()->SetSizeDelta({500, 200});
    EXPECT_EQ(en->lineCount(), 2);
    // Without wrapping only a newline could break the text, and it has none, so one line is left.
    en->horizontalOverflow = Text::HorizontalWrap::Overflow;
    EXPECT_EQ(en->lineCount(), 1);

    Text* ko = MakeText("골프공을 멀리 날려 보세요. 바람을 잘 읽고 힘을 조절하세요!", 300, 40);
    EXPECT_EQ(ko->lineCount(), 5);
    ko->fontSize = 20;  // half the size: fewer lines
    EXPECT_EQ(ko->lineCount(), 2);
}

TEST_F(Labels, PreferredSizesComeFromTheFont) {
    Text* t = MakeText("Ball", 1000, 40);
    float w = t->preferredWidth();
    // Loose bounds of one to four times the font size: four glyphs a full 40 wide would make 160,
    // and letters are narrower.
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 160);
    t->text = "Ball\nBall";
    EXPECT_FLOAT_EQ(t->preferredWidth(), w);  // the widest line
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * t->ResolvedFont()->LineHeight(40));
}

TEST_F(Labels, UnreadableDefaultFontMeasuresNothingAndSaysSoOnce) {
    // Capture has to be on before the first measurement, or the message counted at the end would
    // be missed.
    world.log.StartCapture();
    FontLibrary::Of(world).defaultPath = "/nonexistent.ttf";
    Text* t = MakeText("hello", 100, 20);
    EXPECT_EQ(t->preferredWidth(), 0);
    // With no widths nothing can pass the 100-unit edge, so the text still counts as one line, not
    // zero.
    EXPECT_EQ(t->lineCount(), 1);
    // Both queries above needed the font, yet the failed path may be logged only once.
    EXPECT_EQ(world.log.Count("/nonexistent.ttf"), 1u);
}

}  // namespace

namespace {

TEST(RichText, TagsStyleRunsAndAnythingElseStaysText) {
    // Read by bytes, #0033FF80 is 0, 0x33 = 51 of 255 = 0.2, 1, and an alpha of 0x80 = 128 of 255.
    const Color red{1, 0, 0}, half{0, 0.2f, 1, 128 / 255.f};
    auto run = [](std::string t, bool b, bool i, const Color* c = nullptr) {
        return TextRun{std::move(t), b, i, c != nullptr, c ? *c : Color{}};
    };
    struct Case {
        std::string markup;
        std::vector<TextRun> runs;
    };
    // Neighbouring text of one style stays a single run, newline included. A tag left open styles
    // everything up to the end, and a pair with nothing inside gives no run at all.
    const Case cases[] = {
        {"plain", {run("plain", false, false)}},
        {"<b>Title</b>\nbody", {run("Title", true, false), run("\nbody", false, false)}},
        {"<b>a<i>b</i></b>c",
         {run("a", true, false), run("b", true, true), run("c", false, false)}},
        {"<color=red>r</color><color=#0033FF80>h</color>",
         {run("r", false, false, &red), run("h", false, false, &half)}},
        {"<color=\"red\">r</color>", {run("r", false, false, &red)}},
        // Not tags: unknown names, bad colours, closings with nothing open, no '>'.
        {"a <u>b</u>", {run("a <u>b</u>", false, false)}},
        {"<color=#12>x</color>", {run("<color=#12>x</color>", false, false)}},
        {"</b>x", {run("</b>x", false, false)}},
        {"1 < 2 and <b>3", {run("1 < 2 and ", false, false), run("3", true, false)}},
        {"x<b", {run("x<b", false, false)}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup), c.runs);
    }
}

}  // namespace

// Tags are not measured or wrapped: the lines are those of the plain text,
// and each line carries its runs for a renderer that draws styles.
TEST_F(Labels, RichTextWrapsWithoutItsTagsAndKeepsRunsPerLine) {
    Text* plain = MakeText("Golf ball long drive", 10000, 40);
    ASSERT_TRUE(plain->ResolvedFont()) << "install fonts-wqy-microhei";
    Text* rich = MakeText("<b>Golf</b> ball <color=red>long</color> drive", 10000, 40);
    EXPECT_GT(rich->preferredWidth(), plain->preferredWidth());  // tags shown as text
    // Set on a label that was already measured with its tags showing, so the old width must not be
    // reused.
    rich->richText = true;
    EXPECT_EQ(rich->PlainText(), plain->text);
    EXPECT_FLOAT_EQ(rich->preferredWidth(), plain->preferredWidth());
    for (float width : {10000.f, 200.f}) {
        SCOPED_TRACE(width);
        plain->GetComponent<RectTransform>()->SetSizeDelta({width, 200});
        rich->GetComponent<RectTransform>()->SetSizeDelta({width, 200});
        EXPECT_EQ(rich->Lines(), plain->Lines());
        std::vector<std::vector<TextRun>> lines = rich->LineRuns();
        ASSERT_EQ(lines.size(), plain->Lines().size());
        ASSERT_FALSE(lines[0].empty());
        EXPECT_EQ(lines[0][0].text, "Golf");
        EXPECT_TRUE(lines[0][0].bold);
        std::string joined;
        for (const auto& line : lines) {
            for (const TextRun& r : line) {
                joined += r.text;
                EXPECT_EQ(r.hasColor, r.text == "long") << r.text;
            }
        }
        // Both sides are joined without separators, so whatever a line break drops is absent from
        // both.
        std::string expected;
        for (const std::string& l : plain->Lines()) expected += l;
        EXPECT_EQ(joined, expected);
    }
}
