/*
 * Checks toggles, toggle groups and the text input field, mostly by sending pointer and text
 * events through the event system. The Toggles fixture puts three toggles in one group and logs
 * their value changes in one shared list, so a test can compare the order of the notices as well
 * as the final state. PressToggle moves the switching from the click to the press by overriding
 * the virtual handlers. The input field test walks one field through focus, typing, deletion and
 * loss of focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace Engine;

namespace {

class Toggles : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("C");
        group = canvas->gameObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Image* img = MakeImage(&canvas->gameObject(), "T" + std::to_string(i),
                                   {static_cast<float>(i) * 200 - 200, 0}, {150, 150});
            Image* check = MakeImage(&img->gameObject(), "Check", {0, 0}, {50, 50});
            auto* t = img->gameObject().AddComponent<Toggle>();
            t->graphic = check;
            // Toggle 0 alone starts on. The listener is added last, and the tests count on the
            // list still being empty when setup ends.
            t->SetIsOnWithoutNotify(i == 0);
            t->SetGroup(group);
            // The index is captured by value, so each listener keeps its own number: toggle 1
            // going on is logged as "1+".
            t->onValueChanged.Add(
                [this, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    // Uses the same centres as SetUp: -200, 0 and 200. The images are 150 wide, so a tap lands on
    // exactly one of them.
    void Tap(int i) {
        Vector2 p = At(static_cast<float>(i) * 200 - 200, 0);
        events->PointerDown(0, p);
        events->PointerUp(0, p);
    }
    Canvas* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
};

TEST_F(Toggles, GroupKeepsOneOnAndEveryChangeIsHeard) {
    Tap(1);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The toggle that loses its place reports first, then the one that takes over.
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(toggles[0]->graphic->crossFadeAlpha, 0);
    EXPECT_EQ(toggles[1]->graphic->crossFadeAlpha, 1);

    // Set by code: heard just the same.
    heard.clear();
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"1-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});

    // Without notice: nobody hears it.
    heard.clear();
    // The silent call still obeys the group: toggle 2 goes off although no listener runs.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(Toggles, TheLastOneCannotBeSwitchedOffUnlessAllowed) {
    heard.clear();
    Tap(0);  // already on
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(heard, std::vector<std::string>{"0+"});  // the press is still reported

    // With this set the group may end up with none on, so the tap that was refused above now goes
    // through.
    group->allowSwitchOff = true;
    heard.clear();
    Tap(0);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(heard, std::vector<std::string>{"0-"});
}

TEST_F(Toggles, PointerDownVariantSwitchesWhenTheFingerGoesDown) {
    for (Toggle* t : toggles) t->switchOnPointerDown = true;
    // The canvas centre is the middle of toggle 1.
    events->PointerDown(0, At(0, 0));
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    events->PointerUp(0, At(0, 0));  // the click changes nothing more
    EXPECT_TRUE(toggles[1]->isOn());
    // Compared after the release, so a second switch by the click would show up as extra entries.
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));
}

TEST_F(Toggles, NotInteractableIgnoresPointersButNotCode) {
    toggles[1]->SetInteractable(false);
    Tap(1);
    EXPECT_FALSE(toggles[1]->isOn());
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[1]->isOn());
}

// A pointer-down toggle of the game's kind, built on the virtual handlers.
class PressToggle : public Cloneable<PressToggle, Toggle> {
public:
    // The click follows the release. Left to the base class, it would run the switching a second
    // time after the press has done it.
    void OnPointerClick(PointerEventData&) override {}
    void OnPointerDown(PointerEventData& e) override {
        Toggle::OnPointerDown(e);
        if (!IsInteractable()) return;
        // Names the base class on purpose: a plain call would land in the empty override above and
        // switch nothing.
        Toggle::OnPointerClick(e);
        // The toggle also works without a group, so the pointer is tested first.
        if (group()) group()->NotifyToggleOn(*this);
    }
};

TEST_F(Toggles, SubclassCanTakeOverThePointerHandlers) {
    Image* img = MakeImage(&canvas->gameObject(), "Press", {0, 400}, {150, 150});
    auto* t = img->gameObject().AddComponent<PressToggle>();
    t->SetGroup(group);
    events->PointerDown(0, At(0, 400));
    EXPECT_TRUE(t->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    events->PointerUp(0, At(0, 400));
    EXPECT_TRUE(t->isOn());
}

class Fields : public UiFixture {};

TEST_F(Fields, ClickFocusesTypingEditsAndLeavingEnds) {
    Canvas* c = MakeCanvas("C");
    Image* box = MakeImage(&c->gameObject(), "Name", {0, 0}, {600, 100});
    GameObject* label = CreateUiObject(world, "Text", &box->gameObject());
    auto* text = label->AddComponent<Text>();
    // The label lies over the box. Keeping it out of hit tests lets the press land on the box,
    // which carries the field.
    text->raycastTarget = false;
    auto* field = box->gameObject().AddComponent<InputField>();
    field->textComponent = text;
    field->characterLimit = 5;
    std::vector<std::string> changed, ended;
    field->onValueChanged.Add([&](const std::string& s) { changed.push_back(s); });
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    events->TextInput("ignored");  // not focused yet
    events->PointerDown(0, At(0, 0));
    events->PointerUp(0, At(0, 0));
    ASSERT_TRUE(field->isFocused());
    events->TextInput("골프");
    // The limit counts characters, not bytes: two are in, five are allowed, so "bal" is kept and
    // "l!" is cut.
    events->TextInput("ball!");  // only three more characters fit
    EXPECT_EQ(field->text(), "골프bal");
    EXPECT_EQ(text->text, "골프bal");
    for (int i = 0; i < 4; ++i) field->Backspace();
    EXPECT_EQ(field->text(), "골");  // a whole character at a time
    field->TypeText("\xFF\xFE");     // not text: dropped
    EXPECT_EQ(field->text(), "골");

    events->PointerDown(0, At(0, 500));  // elsewhere
    events->PointerUp(0, At(0, 500));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"골"});
    // The first notice is this one, so the text sent before the focus raised none.
    EXPECT_EQ(changed.front(), "골프");
}

}  // namespace
