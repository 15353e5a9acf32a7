/*
 * Checks how a label's text, font, size and position follow the language held by LanguageManager.
 * The fixture keeps one World current, starts in English and gives each test a tagged ContextGroup
 * that Label() fills. Text reaches a label by its own enabling, by a direct SetText, or by
 * DoChangedText, which goes through the group's contextCompList. Setup only changes the language,
 * so a relabel needs DoChangedText after it, or a LanguagePopup click, which does both. The group
 * registers with the manager on its first stepped frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/texts/ContextComponent.h"
#include "game/texts/ContextGroup.h"
#include "game/texts/LanguageManager.h"
#include "game/texts/LanguagePopup.h"

using namespace Engine;

namespace {

class ContextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two handles differ in size and are later compared by address to tell which look was
        // applied. A failed ASSERT leaves SetUp at once, and gtest then skips the test body.
        korean = Font::Load(Font::kDefaultPath, 30);
        japanese = Font::Load(Font::kDefaultPath, 26);
        ASSERT_NE(korean, nullptr);
        ASSERT_NE(japanese, nullptr);
        manager()->Setup(SystemLanguage::English);
        groupObject = world.CreateGameObject("Labels");
        groupObject->tag = "ContextGroup";
        group = groupObject->AddComponent<ContextGroup>();
    }
    LanguageManager* manager() { return LanguageManager::Instance(); }

    // A label with its authored English look (size 20) and a key, set up before it is
    // enabled as a scene would have it.
    ContextComponent* Label(const std::string& key, const std::string& authored = "authored") {
        GameObject* g = world.CreateGameObject("Label " + key, groupObject);
        // Enabling makes a label look up its key, so it has to wait until text, size and id are in
        // place. In English the key YES then replaces "authored" with "YES", while an unknown key
        // leaves the authored text.
        g->SetActive(false);
        g->AddComponent<RectTransform>();
        Text* text = g->AddComponent<Text>();
        text->text = authored;
        text->fontSize = 20;
        auto* label = g->AddComponent<ContextComponent>();
        label->id = key;
        group->contextCompList.push_back(label);
        g->SetActive(true);
        return label;
    }
    static Text& TextOf(ContextComponent* label) { return *label->GetComponent<Text>(); }

    World world;
    // Refers to world, so it must stay declared after it: members are built in this order and
    // destroyed in reverse.
    World::Scope scope{world};
    std::shared_ptr<Font> korean, japanese;
    GameObject* groupObject = nullptr;
    ContextGroup* group = nullptr;
};

TEST_F(ContextLabelTest, ABoundLabelChangesTextWhenTheLanguageChanges) {
    ContextComponent* yes = Label("YES");
    ContextComponent* coin = Label("COIN");
    world.Step(0.02f);  // the group registers itself when it starts
    EXPECT_EQ(manager()->contextGroup.Get(), group);

    manager()->Setup(SystemLanguage::Korean);
    EXPECT_EQ(TextOf(yes).text, "YES");  // labels wait for a relabel
    manager()->DoChangedText();
    EXPECT_EQ(TextOf(yes).text, "예");
    EXPECT_EQ(TextOf(coin).text, "코인");

    GameObject* popupObject = world.CreateGameObject("LanguagePopup");
    auto* popup = popupObject->AddComponent<LanguagePopup>();
    popup->OnLanguageButtonClick(2);
    EXPECT_EQ(TextOf(yes).text, "はい");
    popup->OnLanguageButtonClick(4);
    EXPECT_EQ(TextOf(coin).text, "金幣");
    popup->OnLanguageButtonClick(0);
    EXPECT_EQ(TextOf(yes).text, "YES");
}

TEST_F(ContextLabelTest, LooksFollowTheLanguageAndEnglishIsTheAuthoredLook) {
    ContextComponent* label = Label("YES");
    label->changePos = true;
    label->textInfoList = {{SystemLanguage::English, nullptr, 0},
                           {SystemLanguage::Korean, korean, 30},
                           {SystemLanguage::Japanese, nullptr, 0}};
    // Entries pair with textInfoList by index: Korean is entry 1 and moves the label to (10, -5),
    // Japanese is entry 2 and moves it to (3, 4).
    label->pos = {{0, 0}, {10, -5}, {3, 4}};
    std::shared_ptr<Font> authoredFont = japanese;
    TextOf(label).font = authoredFont;

    // The English entry has to be completed before the Korean look goes on. Its null font and size
    // 0 take the label's current font and 20; in the other order they would record the Korean font
    // and 30, losing the authored look.
    label->SetText("예", SystemLanguage::Korean);
    EXPECT_TRUE(label->isInit);
    EXPECT_EQ(label->textInfoList[0].font, authoredFont);  // completed from the label
    EXPECT_EQ(label->textInfoList[0].fontSize, 20);
    EXPECT_EQ(TextOf(label).font, korean);
    EXPECT_EQ(TextOf(label).fontSize, 30);
    EXPECT_EQ(label->GetComponent<RectTransform>()->anchoredPosition(), Vector2(10, -5));

    // A look that leaves font and size unset keeps the label's, but still moves it.
    label->Setup(SystemLanguage::Japanese);
    EXPECT_EQ(TextOf(label).fontSize, 30);
    EXPECT_EQ(label->GetComponent<RectTransform>()->anchoredPosition(), Vector2(3, 4));

    // An empty string skips only the text; font, size and position still return to the completed
    // English entry.
    label->SetText("", SystemLanguage::English);
    EXPECT_EQ(TextOf(label).text, "예");  // an empty text leaves the label's
    EXPECT_EQ(TextOf(label).font, authoredFont);
    EXPECT_EQ(TextOf(label).fontSize, 20);
    EXPECT_EQ(label->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, 0));
}

// Completion depends on list order. Korean at index 0 is matched, the label takes size 30, and the
// English entry behind it keeps its 0 with isInit still false.
TEST_F(ContextLabelTest, KoreanListedBeforeEnglishLeavesEnglishIncomplete) {
    ContextComponent* label = Label("YES");
    label->textInfoList = {{SystemLanguage::Korean, korean, 30},
                           {SystemLanguage::English, nullptr, 0}};
    label->SetText("예", SystemLanguage::Korean);
    EXPECT_EQ(TextOf(label).fontSize, 30);
    EXPECT_FALSE(label->isInit);
    EXPECT_EQ(label->textInfoList[1].fontSize, 0);
}

TEST_F(ContextLabelTest, ALanguageWithoutALookKeepsFontSizeAndPosition) {
    ContextComponent* label = Label("YES");
    label->changePos = true;
    label->textInfoList = {{SystemLanguage::Korean, korean, 30}};
    // This position belongs to the Korean entry at index 0, so a Japanese request, which finds no
    // entry, must not use it.
    label->pos = {{9, 9}};
    label->GetComponent<RectTransform>()->SetAnchoredPosition({1, 2});
    label->SetText("はい", SystemLanguage::Japanese);
    EXPECT_EQ(TextOf(label).text, "はい");
    EXPECT_EQ(TextOf(label).fontSize, 20);
    EXPECT_EQ(TextOf(label).font, nullptr);
    EXPECT_EQ(label->GetComponent<RectTransform>()->anchoredPosition(), Vector2(1, 2));

    // A matched look without an authored position does not move the label either.
    label->textInfoList.push_back({SystemLanguage::Japanese, japanese, 26});
    // Japanese is now entry 1 while pos holds one element, so the size becomes 26 but there is no
    // pos[1] to move to.
    label->SetText("はい", SystemLanguage::Japanese);
    EXPECT_EQ(TextOf(label).fontSize, 26);
    EXPECT_EQ(label->GetComponent<RectTransform>()->anchoredPosition(), Vector2(1, 2));
}

TEST_F(ContextLabelTest, RelabelSkipsGoneLabelsKeepsUnkeyedTextsAndRaisesTheEvent) {
    ContextComponent* yes = Label("YES");
    ContextComponent* gone = Label("NO");
    ContextComponent* unkeyed = Label("NOT_A_UI_KEY", "Hand written");
    // The Korean look shows that the relabel reaches this label: its size goes from 20 to 30
    // although its unknown key leaves the text alone.
    unkeyed->textInfoList = {{SystemLanguage::Korean, korean, 30}};
    ContextComponent* hidden = Label("CONFIRM");
    EXPECT_EQ(TextOf(hidden).text, "CONFIRM");
    hidden->gameObject().SetActive(false);
    int raised = 0;
    group->onChanged.Add([&] { ++raised; });

    // Nothing here takes the destroyed label out of contextCompList, so the relabel has to step
    // over its entry. The frame that follows also lets the group start and register.
    world.Destroy(&gone->gameObject());
    world.Step(0.02f);
    manager()->Setup(SystemLanguage::Korean);
    manager()->DoChangedText();

    EXPECT_EQ(TextOf(yes).text, "예");
    EXPECT_EQ(TextOf(unkeyed).text, "Hand written");
    EXPECT_EQ(TextOf(unkeyed).fontSize, 30);
    EXPECT_EQ(TextOf(hidden).text, "확인");  // inactive labels are relabelled too
    EXPECT_EQ(raised, 1);
}

TEST_F(ContextLabelTest, EnablingALabelShowsItsTextInTheCurrentLanguage) {
    manager()->Setup(SystemLanguage::Korean);
    ContextComponent* label = Label("NO");  // enabled on creation
    EXPECT_EQ(TextOf(label).text, "아니요");

    manager()->Setup(SystemLanguage::English);
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    EXPECT_EQ(TextOf(label).text, "NO");

    manager()->Setup(SystemLanguage::Korean);
    // With the flag off, enabling leaves the text as it was: "NO" stays although the language is
    // now Korean.
    label->isEnabledChanged = false;
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    EXPECT_EQ(TextOf(label).text, "NO");

    ContextComponent* missing = Label("NOT_A_UI_KEY", "Hand written");
    EXPECT_EQ(TextOf(missing).text, "Hand written");
}

TEST_F(ContextLabelTest, TheNextSceneGroupIsFoundByItsTag) {
    world.sceneManager().Register("Main", [](World& w, Scene&) {
        GameObject* g = w.CreateGameObject("MainLabels");
        g->tag = "ContextGroup";
        ContextGroup* group = g->AddComponent<ContextGroup>();
        GameObject* l = w.CreateGameObject("Title", g);
        l->AddComponent<Text>()->text = "x";
        auto* label = l->AddComponent<ContextComponent>();
        label->id = "ACHIEVEMENT_TITLE";
        group->contextCompList.push_back(label);
    });
    world.Step(0.02f);
    ASSERT_EQ(manager()->contextGroup.Get(), group);
    world.sceneManager().LoadScene("Main");
    world.Step(0.02f);  // the old group goes with its scene

    manager()->contextGroup.Reset();  // as before the new group's first frame
    manager()->Setup(SystemLanguage::Korean);
    // With the stored reference empty, DoChangedText looks for an object tagged ContextGroup,
    // relabels through it and keeps it, which is why Get() is not null at the end.
    manager()->DoChangedText();
    GameObject* title = world.Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, "업적");
    EXPECT_NE(manager()->contextGroup.Get(), nullptr);
}

TEST_F(ContextLabelTest, ACardTitleWithoutTextLogsTheLanguage) {
    GameObject* card = world.CreateGameObject("CardCell_Title");
    card->AddComponent<Text>()->text = "keep";
    auto* label = card->AddComponent<ContextComponent>();
    world.log.StartCapture();
    label->SetText("", SystemLanguage::Japanese);
    EXPECT_TRUE(world.log.Contains("Japanese"));
    EXPECT_EQ(card->GetComponent<Text>()->text, "keep");
}

TEST_F(ContextLabelTest, ItemLabelsAndCopiedLabels) {
    GameObject* g = world.CreateGameObject("Item");
    Text* text = g->AddComponent<Text>();
    manager()->Setup(SystemLanguage::Korean);
    manager()->SetControlItemDisplayName(text, "HOTCHILI", 2);
    EXPECT_EQ(text->text, "핫칠리");
    manager()->SetControlItemDisplayName(nullptr, "HOTCHILI", 2);  // no label: nothing

    // A copied label object relabels its own text, not the original's.
    auto* label = g->AddComponent<ContextComponent>();
    label->id = "YES";
    label->SetText("예", SystemLanguage::Korean);
    // The original has already used its Text by now. If the copy kept pointing at that Text, 복사본
    // would land in the original, which is still expected to read 예.
    GameObject* copy = world.Instantiate(*g);
    auto* copied = copy->GetComponent<ContextComponent>();
    ASSERT_NE(copied, nullptr);
    copied->SetText("복사본", SystemLanguage::Korean);
    EXPECT_EQ(copy->GetComponent<Text>()->text, "복사본");
    EXPECT_EQ(text->text, "예");
}

}  // namespace
