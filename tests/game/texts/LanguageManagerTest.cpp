/*
 * Covers LanguageManager on its own and driven by LanguagePopup. Each test gets a fresh World, and
 * Instance() yields a manager living in that world's persistent scene, uninitialised until Setup.
 * The manager serves texts in the chosen language but reports a recorded Language(), which is
 * English for a Japanese or Chinese choice; achievement texts and the saved login follow the
 * recorded one. A popup click applies the language and then calls the installed LanguageListener
 * for achievements, map cards and saving, in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/texts/LanguageManager.h"
#include "game/texts/LanguagePopup.h"

using namespace Engine;

namespace {

// The shape of an achievement record as the achievement manager keeps it.
struct AchievRecord {
    bool isHide = false;
    // Marker texts show whether the manager wrote a record: a hidden one keeps them, one past the
    // table gets empty strings.
    std::string uiTitle = "old title";
    std::string desc = "old desc";
};

enum class Category { None = 0, Avatar, Ball, Driver, Currency, Golftee, Time, Drop };

class LanguageManagerTest : public ::testing::Test {
protected:
    World world;
    World::Scope scope{world};
};

TEST_F(LanguageManagerTest, IsOneInstanceThatSurvivesSceneLoads) {
    LanguageManager* manager = LanguageManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name, "LanguageManager");
    EXPECT_EQ(manager->gameObject().scene(), &world.persistentScene());
    EXPECT_FALSE(manager->IsInit());

    manager->Setup(SystemLanguage::Korean);
    world.sceneManager().Register("Next", [](World&, Scene&) {});
    world.sceneManager().LoadScene("Next");
    world.Step(0.02f);
    EXPECT_EQ(LanguageManager::Instance(), manager);
    EXPECT_EQ(LanguageManager::Instance()->GetUIText("YES"), "예");
}

TEST_F(LanguageManagerTest, AnswersLookupsForTheChosenLanguage) {
    LanguageManager* manager = LanguageManager::Instance();
    // Before any Setup the item code comes back unchanged.
    EXPECT_EQ(manager->GetItemDisplayName("ROOKIE", Category::Driver), "ROOKIE");
    manager->Setup(SystemLanguage::Japanese);
    EXPECT_TRUE(manager->IsInit());
    EXPECT_EQ(manager->Language(), SystemLanguage::English);
    EXPECT_EQ(manager->GetItemDisplayName("ROOKIE", Category::Driver), "ルーキー");
    // The row exists but has no Japanese text, and the lookup returns that empty cell instead of
    // falling back to the code. The Time category, in contrast, hands the code back.
    EXPECT_EQ(manager->GetItemDisplayName("BIO", Category::Driver), "");
    EXPECT_EQ(manager->GetItemDisplayName("ROOKIE", Category::Time), "ROOKIE");
    EXPECT_EQ(manager->GetItemGrade("t5"), "レジェンド");
    EXPECT_EQ(manager->GetPopupText("ERROR_ENTRYFEE"), "参加費");
}

TEST_F(LanguageManagerTest, AchievementRecordsTakeTheirRowByPosition) {
    LanguageManager* manager = LanguageManager::Instance();
    manager->Setup(SystemLanguage::Korean);
    // Two more than the table's 37 rows, so records 37 and 38 read rows past the end, which are
    // empty.
    std::vector<AchievRecord> records(39);
    records[3].isHide = true;
    manager->SetAchievementLanguage(records);

    EXPECT_EQ(records[0].uiTitle, "가입 완료");
    EXPECT_EQ(records[3].uiTitle, "old title");  // hidden: keeps its texts
    EXPECT_EQ(records[3].desc, "old desc");
    EXPECT_EQ(records[4].uiTitle, "초보 등반가");  // and does not shift the next ones
    EXPECT_EQ(records[4].desc, "클라이머스 클리프에서 10승");
    EXPECT_EQ(records[36].uiTitle, "초심자의 행운");
    EXPECT_EQ(records[37].uiTitle, "");  // past the table
    EXPECT_EQ(records[38].desc, "");

    // A Japanese choice records English, and the achievements follow the recorded one.
    manager->Setup(SystemLanguage::Japanese);
    manager->SetAchievementLanguage(records);
    EXPECT_EQ(records[0].uiTitle, "Sign Up");
    EXPECT_EQ(records[1].desc, "10 wins in multiplayer");
}

TEST_F(LanguageManagerTest, ChangesWithoutAnyHooksDoNothing) {
    LanguageManager* manager = LanguageManager::Instance();
    // Without arguments these calls go to the installed LanguageListener, and this fixture
    // installs none.
    manager->SetAchievementLanguage();
    manager->SetMapInfoLanguage();
    SUCCEED();
}

TEST_F(LanguageManagerTest, RelabelWithoutALabelGroupLogsAndStops) {
    world.log.StartCapture();
    LanguageManager::Instance()->DoChangedText();
    EXPECT_TRUE(world.log.Contains("Null Reperence UI context group"));
}

// The language popup: apply, relabel, achievements, map cards, then the login record.
class LanguagePopupTest : public LanguageManagerTest {
protected:
    void SetUp() override {
        GameObject* g = world.CreateGameObject("LanguagePopup");
        popup = g->AddComponent<LanguagePopup>();
        // Has to be in place before a click, since the click reports through it. The recorder
        // holds a reference to this fixture and writes into calls, records and stored.
        LanguageListener::Install(world, std::make_unique<Recorder>(*this));
    }
    // Records the calls in order and does what the real subsystems would.
    struct Recorder : LanguageListener {
        explicit Recorder(LanguagePopupTest& t) : test(t) {}
        void SetAchievementLanguage() override {
            test.calls.push_back("achievements");
            // The overload taking records writes the texts; the one without arguments would call
            // back into this listener.
            LanguageManager::Instance()->SetAchievementLanguage(test.records);
        }
        void SetMapInfoLanguage() override { test.calls.push_back("map cards"); }
        void SaveLoginData() override {
            test.calls.push_back("save");
            // Read at the moment of saving, so a test sees the language that Setup had recorded by
            // then.
            test.stored = LanguageManager::Instance()->Language();
        }
        LanguagePopupTest& test;
    };
    LanguagePopup* popup = nullptr;
    std::vector<std::string> calls;
    std::vector<AchievRecord> records = std::vector<AchievRecord>(2);
    SystemLanguage stored = SystemLanguage(0);
};

TEST_F(LanguagePopupTest, AJapaneseChoiceShowsJapaneseButStoresEnglish) {
    popup->OnLanguageButtonClick(2);
    LanguageManager* manager = LanguageManager::Instance();
    EXPECT_EQ(manager->GetUIText("YES"), "はい");
    EXPECT_EQ(manager->Language(), SystemLanguage::English);
    EXPECT_EQ(stored, SystemLanguage::English);
    EXPECT_EQ(records[0].uiTitle, "Sign Up");
    EXPECT_EQ(calls, (std::vector<std::string>{"achievements", "map cards", "save"}));
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(LanguagePopupTest, EachButtonSelectsItsLanguage) {
    struct Case {
        int index;
        std::string_view yes;
        SystemLanguage stored;
    };
    const Case cases[] = {
        {0, "YES", SystemLanguage::English},  {1, "예", SystemLanguage::Korean},
        {2, "はい", SystemLanguage::English}, {3, "是", SystemLanguage::English},
        {4, "是", SystemLanguage::English},
    };
    for (const Case& c : cases) {
        // The previous click closed the popup, so each round opens it again.
        popup->gameObject().SetActive(true);
        popup->OnLanguageButtonClick(c.index);
        EXPECT_EQ(LanguageManager::Instance()->GetUIText("YES"), c.yes) << c.index;
        EXPECT_EQ(stored, c.stored) << c.index;
    }
    // Buttons 3 and 4 both show 是 for YES, so another text is needed to prove that they use
    // different columns.
    popup->OnLanguageButtonClick(3);
    std::string simplified = LanguageManager::Instance()->GetPopupText("SERVER_MAINTANENCE");
    popup->OnLanguageButtonClick(4);
    EXPECT_NE(LanguageManager::Instance()->GetPopupText("SERVER_MAINTANENCE"), simplified);
}

TEST_F(LanguagePopupTest, AnIndexOutsideTheButtonsChangesNothing) {
    // Korean is recorded by button 1 alone, so an unwanted fallback to any other language would
    // show up as English in Language().
    LanguageManager::Instance()->Setup(SystemLanguage::Korean);
    // The buttons are 0 to 4; 5 and 6 lie past them and -1 before. Such an index must neither
    // reach the listener nor close the popup.
    for (int index : {5, 6, -1}) {
        popup->OnLanguageButtonClick(index);
        EXPECT_EQ(LanguageManager::Instance()->Language(), SystemLanguage::Korean) << index;
        EXPECT_EQ(LanguageManager::Instance()->GetUIText("NO"), "아니요") << index;
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

}  // namespace
