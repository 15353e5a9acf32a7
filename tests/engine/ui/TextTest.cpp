#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

class Labels : public UiFixture {
protected:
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
    en->GetComponent<RectTransform>()->SetSizeDelta({500, 200});
    EXPECT_EQ(en->lineCount(), 2);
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
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 160);
    t->text = "Ball\nBall";
    EXPECT_FLOAT_EQ(t->preferredWidth(), w);  // the widest line
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * t->ResolvedFont()->LineHeight(40));
}

TEST_F(Labels, UnreadableDefaultFontMeasuresNothingAndSaysSoOnce) {
    world.log.StartCapture();
    FontLibrary::Of(world).defaultPath = "/nonexistent.ttf";
    Text* t = MakeText("hello", 100, 20);
    EXPECT_EQ(t->preferredWidth(), 0);
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_EQ(world.log.Count("/nonexistent.ttf"), 1u);
}

}  // namespace
