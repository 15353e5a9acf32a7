/*
 * Checks how the settings object loads, answers and saves the player's choices, and how it picks
 * the current map record, game mode, item stats and entry fee. Each test builds its own
 * CoreTestWorld, puts devices, files or services in place, and then fetches the settings through
 * Setting(). That order matters, because the stored file and the device are read when the object
 * is first fetched. Setters change memory and take effect at once, while the file changes only
 * through SaveSettingInfo. The fakes in the middle stand in for a mode, a rule, a connection and
 * an account.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/files/DataFolder.h"
#include "game/core/GameSetting.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchMode.h"
#include "game/core/SoundManager.h"
#include "game/core/StatDefine.h"
#include "services/device/DesktopDevice.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;
using Vantor::GameSetting;

namespace {

using Platform = Services::Device::Platform;

// Installs a desktop device that reports the given platform and system.
void SetDevice(World& world, Platform platform, std::string os) {
    auto device = std::make_unique<Services::DesktopDevice>(world);
    device->platform = platform;
    device->operatingSystem = std::move(os);
    // Android cases share level 30 whatever their system text says, so the different frame rates
    // expected from them can come only from the text.
    device->apiLevel = platform == Platform::Android ? 30 : 0;
    Services::Device::Install(world, std::move(device));
}

// The first call in a world loads the settings, so a device or file meant to count must be
// installed before it.
GameSetting* Setting() {
    return SingletonComponent<GameSetting>::Instance();
}

// Gives nullopt when no file exists, which differs from a file that exists but is empty.
std::optional<std::string> FileText(World& w) {
    return w.dataFolder().ReadText(GameSetting::SettingFileName);
}

}  // namespace

TEST(GameSetting, AFreshInstallTakesTheFirstRunFrameRateByPlatformAndWritesNothing) {
    struct Case {
        Platform kind;
        const char* os;
        int frameRate;
    };
    using K = Platform;
    // On Android the cut lies between 28 and 29: API-29 gives 60, while API-28 or a text without a
    // level gives 30. The other platforms ignore the text: "Linux" gives 60 in the editor and 30
    // elsewhere.
    const Case cases[] = {
        {K::Android, "Android OS 10 / API-29 (QKQ1.190910.002)", 60},
        {K::Android, "Android OS 9 / API-28 (PKQ1)", 30},
        {K::Android, "Android OS (no level)", 30},
        {K::IOS, "iOS 16.1", 60},
        {K::Editor, "Linux", 60},
        {K::Other, "Linux", 30},
    };
    for (const Case& c : cases) {
        CoreTestWorld t;
        SetDevice(t.world, c.kind, c.os);
        GameSetting* s = Setting();
        EXPECT_TRUE(s->IsUsableSound());
        EXPECT_TRUE(s->IsUsableVibration());
        EXPECT_FALSE(s->settingInfoData.isFristSetting);  // taken, in memory only
        // Quality mode and the frame rate are one choice: on means 60, off means 30.
        EXPECT_EQ(s->IsUsableQulity(), c.frameRate == 60) << c.os;
        EXPECT_EQ(t.world.time.targetFrameRate, c.frameRate) << c.os;
        EXPECT_TRUE(t.world.log.Contains(c.frameRate == 60 ? "60 FrameRate" : "30 FrameRate"));
        // Follows the platform and not the frame rate: Android has 6 at both 60 and 30.
        EXPECT_EQ(s->qualityLevel, c.kind == K::Android ? 6 : 7);
        EXPECT_FALSE(FileText(t.world)) << c.os;
        t.world.Step(0.02f);
        EXPECT_EQ(t.world.time.vSyncCount, 0);
        EXPECT_EQ(s->gameObject().scene(), &t.world.persistentScene());
    }
    // The level read out of the system text also has to show up in the log.
    CoreTestWorld t;
    SetDevice(t.world, K::Android, "Android OS 10 / API-29 (Q)");
    Setting();
    EXPECT_TRUE(t.world.log.Contains("29"));
}

TEST(GameSetting, TheFileRoundTripsAndAStoredChoiceDecidesTheFrameRate) {
    CoreTestWorld first;
    GameSetting* s = Setting();
    s->SetVibrationSetting(false);
    s->SetQulitySetting(true);
    EXPECT_EQ(first.world.time.targetFrameRate, 60);
    ASSERT_TRUE(s->SaveSettingInfo());
    // The text is compared exactly, so member order and the odd spellings are part of the file
    // format. Correcting a spelling in the code would make existing files lose that value, since
    // unknown members are ignored.
    EXPECT_EQ(*FileText(first.world),
              R"({"isSound":true,"isVibation":false,"isFristSetting":false,"isQulityMode":true})");

    // A second world on the same data folder plays the part of a restart.
    World::Options same;
    same.dataFolder = first.world.dataPath();
    CoreTestWorld second(same);
    // This device alone would give 30 on a first run, so the 60 below must come from the file.
    SetDevice(second.world, Platform::Android, "Android OS 9 / API-28");
    GameSetting* again = Setting();
    EXPECT_FALSE(again->IsUsableVibration());
    EXPECT_TRUE(again->IsUsableQulity());
    EXPECT_EQ(second.world.time.targetFrameRate, 60);  // the stored choice, not the device's
}

TEST(GameSetting, ADamagedFileGivesTheDefaultsAndStaysUntilTheNextSave) {
    // Cut-off JSON, an empty file, an array where an object belongs, and bytes that are no JSON
    // text.
    for (const char* damaged : {"{\"isSound\":fal", "", "[true]", "\xff\xfe"}) {
        CoreTestWorld t;
        ASSERT_TRUE(t.world.dataFolder().WriteText(GameSetting::SettingFileName, damaged));
        GameSetting* s = Setting();
        EXPECT_TRUE(s->IsUsableSound()) << damaged;
        EXPECT_FALSE(s->IsUsableQulity());
        EXPECT_TRUE(t.world.log.Contains("SettingInfo.bytes")) << damaged;
        // Loading reports the damage but leaves the file as it was; the save below replaces it
        // whole.
        EXPECT_EQ(*FileText(t.world), damaged);
        s->SetSoundSetting(false);
        ASSERT_TRUE(s->SaveSettingInfo());
        EXPECT_EQ(
            *FileText(t.world),
            R"({"isSound":false,"isVibation":true,"isFristSetting":false,"isQulityMode":false})");
    }
    // Members of the wrong type keep their defaults, misspelt ones are ignored,
    // each with a line naming it; the others are taken.
    CoreTestWorld t;
    // The number 0 is not accepted as false, so sound stays on. "isQualityMode" is proper English
    // but not the member's name, so quality keeps its default and the frame rate is 30.
    t.world.dataFolder().WriteText(
        GameSetting::SettingFileName,
        R"({"isSound":0,"isVibation":false,"isFristSetting":false,"isQualityMode":true})");
    GameSetting* s = Setting();
    EXPECT_TRUE(s->IsUsableSound());
    EXPECT_FALSE(s->IsUsableVibration());
    EXPECT_FALSE(s->IsUsableQulity());
    EXPECT_EQ(t.world.time.targetFrameRate, 30);
    EXPECT_TRUE(t.world.log.Contains("SettingInfo.bytes: 'isSound' must be true or false"));
    EXPECT_TRUE(t.world.log.Contains("SettingInfo.bytes: 'isQualityMode' is no setting"));
    // Two complaints and no more: the valid members must not be reported.
    EXPECT_EQ(t.world.log.Count("SettingInfo.bytes: "), 2u);
}

TEST(GameSetting, TurningSoundOffMutesTheSoundManagerAtOnceButNotTheFile) {
    CoreTestWorld t;
    GameObject* g = t.world.CreateGameObject("Sound");
    auto* music = g->AddComponent<AudioSource>();
    auto* effects = g->AddComponent<AudioSource>();
    auto* sound = g->AddComponent<Vantor::SoundManager>();
    sound->bgmSource = music;
    sound->source = effects;
    // No frame is run afterwards, so both volumes must drop inside this call.
    Setting()->SetSoundSetting(false);
    EXPECT_EQ(music->volume(), 0.f);
    EXPECT_EQ(effects->volume(), 0.f);
    EXPECT_FALSE(FileText(t.world));
}

TEST(GameSetting, WithoutAMapRecordTheDefaultsAnswer) {
    CoreTestWorld t;
    GameSetting* s = Setting();
    // Precondition for the rest: no map has been selected yet.
    ASSERT_EQ(s->MapDetaile(), nullptr);
    EXPECT_EQ(s->RoundTime(), 60.f);
    EXPECT_EQ(s->ArrowSpeed(), 3.f);
    EXPECT_TRUE(s->IsUsableItem());
    EXPECT_EQ(s->MinWindPower(), 1);
    EXPECT_EQ(s->MaxWindPower(), 1);
    EXPECT_EQ(s->GetDriverDistance(), 406.f);
    EXPECT_FALSE(s->IsRandomGolfTee());
    // Null here, unlike the other answers, so callers must check before reading a direction.
    EXPECT_EQ(s->GetUsableWindDirection(), nullptr);
    EXPECT_EQ(s->EntryFee(), 0);
}

TEST(GameSetting, MapSelectionFollowsTheGameType) {
    CoreTestWorld t;
    GameSetting* s = Setting();
    ASSERT_FALSE(s->mapInfoList.empty());
    ::MapDetaile shared;
    // The name now stands in both tables, and the turn times tell which record was taken: 30 from
    // the single-play table, 99 from this one.
    shared.mapName = "EasyWarmUp";  // also a single-play record
    shared.turnTime = 99;
    s->mapInfoList.push_back(shared);

    struct Case {
        const char* name;
        EGameType type;
        const char* selected;
        float turnTime;
    };
    // A tutorial ignores the requested name, and an unknown multiplayer name falls back to the
    // first entry of the multiplayer table.
    const Case cases[] = {
        {"MiddleWater", EGameType::Multiplay, "MiddleWater", 15},
        {"Nowhere", EGameType::Multiplay, "PracticeRange", 15},  // the first 1-vs-1 map
        {"anything", EGameType::Tutorial, "Tutorial", 60},
        {"CrossTheRiver", EGameType::Singleplay, "CrossTheRiver", 30},
        {"EasyWarmUp", EGameType::AIPlay, "EasyWarmUp", 30},  // the single-play record wins
        {"EasyWarmUp", EGameType::Multiplay, "EasyWarmUp", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->SetMapDetaile(c.name, c.type), c.selected) << c.name;
        ASSERT_NE(s->MapDetaile(), nullptr);
        EXPECT_EQ(s->RoundTime(), c.turnTime) << c.name;
    }
    // A name nobody has keeps the current record in the other game types.
    s->SetMapDetaile("SunsetBay", EGameType::Multiplay);
    EXPECT_EQ(s->SetMapDetaile("Nowhere", EGameType::QuickMatch), "SunsetBay");
    // Points into the current record itself, so it is valid only as long as that record is.
    EXPECT_EQ(s->GetUsableWindDirection(), &s->MapDetaile()->usableWindDirect);
    s->SetMapDetaile("x", EGameType::Tutorial);
    EXPECT_EQ(s->MaxWindPower(), 1);
    EXPECT_FALSE(s->GetUsableWindDirection()->Down);

    // With the lists empty and the current record dropped, the multiplayer fallback has nothing to
    // offer and the answer is an empty name.
    s->mapInfoList.clear();
    s->singleMapInfoList.clear();
    s->SetMapDetaileRecord(nullptr);
    EXPECT_EQ(s->SetMapDetaile("Nowhere", EGameType::Multiplay), "");  // no table: no map
    EXPECT_EQ(s->MapDetaile(), nullptr);
}

// A record copy duplicates the wind flags by value, but its tee list is a shared pointer, so a tee
// added through the copy appears in the table.
TEST(GameSetting, MapRecordCopiesShareTheirTeesButNotTheirWind) {
    CoreTestWorld t;
    GameSetting* s = Setting();
    auto copy = s->GetMultiMapDetaile(0);
    ASSERT_TRUE(copy);
    copy->usableWindDirect.Up = false;
    copy->teeArr->push_back("PalmPoint");
    EXPECT_TRUE(s->mapInfoList[0].usableWindDirect.Up);
    // The list was empty before the push, which is why PalmPoint is the sole candidate for the
    // random tee below.
    EXPECT_EQ(s->mapInfoList[0].teeArr->size(), 1u);
    EXPECT_FALSE(s->GetSingleMapDetaile(99));
    EXPECT_EQ(s->GetMapDetaile("Tutorial")->turnTime, 60.f);

    s->SetMapDetaile("PracticeRange", EGameType::Multiplay);
    // Drawing a tee also changes the current map record, as the next check shows.
    EXPECT_EQ(s->GetRandomTee(), "PalmPoint");  // the only tee: its 1-vs-1 record
    EXPECT_EQ(s->MapDetaile()->mapName, "PalmPoint");
}

namespace {

// Cloneable lets the template's object be copied. It remembers the rule it was given; the other
// overrides do nothing because the test looks at nothing else.
class FakeMode : public Cloneable<FakeMode>, public Vantor::MatchMode {
public:
    void SetRule(Component* r) override { rule = r; }
    Component* rule = nullptr;

    void Initialize(Vantor::GameManager*, Vantor::UI::MatchHUD*) override {}
    void Reset() override {}
    void OnStartGame(std::function<void()>) override {}
    void OnTurnEnd(Vantor::Golfer*, float, EFieldType, bool) override {}
    void GameEnd() override {}
    void DoRematch() override {}
    void OnShooting() override {}
    void OnTimeOut(Vantor::Golfer*) override {}
    void SetCurrentTurnCount(int) override {}
    Vantor::DrawBallPath* PathReplay() const override { return nullptr; }
};
class FakeRule : public Cloneable<FakeRule> {};

class Match : public Vantor::MatchConnection {
public:
    bool allIn = false;
    bool IsAllIn() const override { return allIn; }
};

// Owns one item, in category 1, with one stat. Other categories give an empty id and other stats
// give 0.
class Account : public MatchCatalog {
public:
    std::string GetSelectCatalogItem(int category) const override {
        return category == 1 ? "avatar_caddie" : "";
    }
    float GetCatalogCustomDataFloat(const std::string& id, const std::string& key) const override {
        return id == "avatar_caddie" && key == "TIME" ? 5.f : 0.f;
    }
    int GetEntryFee(const std::string& map) const override {
        return map == "MiddleWater" ? 300 : 0;
    }
};

}  // namespace

// A multiplayer mode is found by type alone, even with the unrelated name "x". A single-play mode
// must match the map name too, so "DesertHighway" gives null.
TEST(GameSetting, TheModeIsACopyOfItsRecordsTemplateWithTheRuleSet) {
    CoreTestWorld t;
    GameSetting* s = Setting();
    auto rule = [&](const char* name) {
        return static_cast<Component*>(t.world.CreateGameObject(name)->AddComponent<FakeRule>());
    };
    Component* addOn = rule("AddOn");
    // The wanted rule is second, so merely taking the first entry would fail the test.
    s->ruleList = {rule("LongHit"), addOn};
    auto mode = [&](const char* name) {
        GameObject* g = t.world.CreateGameObject(name);
        // The template is kept inactive, so it serves as a model to copy and not as a running
        // mode.
        g->SetActive(false);
        g->AddComponent<FakeRule>();  // the mode need not be the first component
        return static_cast<Component*>(g->AddComponent<FakeMode>());
    };
    Component* versus = mode("VersusMode");
    Component* balloon = mode("BalloonMode");
    s->modeList = {{EModeType::Multiplay, versus, ""},
                   {EModeType::Singleplay, balloon, "MovingBalloon"}};

    auto* made =
        dynamic_cast<FakeMode*>(s->CreateGameMode(EModeType::Multiplay, ERuleType::AddOn, "x"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, versus);
    EXPECT_EQ(made->gameObject().name, "VersusMode(Clone)");
    EXPECT_EQ(made->rule, addOn);

    made = dynamic_cast<FakeMode*>(
        s->CreateGameMode(EModeType::Singleplay, ERuleType::None, "MovingBalloon"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "BalloonMode(Clone)");
    EXPECT_EQ(made->rule, nullptr);
    EXPECT_EQ(s->CreateGameMode(EModeType::Singleplay, ERuleType::AddOn, "DesertHighway"), nullptr);
    EXPECT_EQ(s->CreateGameMode(EModeType::Tutorial, ERuleType::AddOn, ""), nullptr);
}

TEST(GameSetting, ItemStatsAndTheEntryFeeComeFromTheAccount) {
    CoreTestWorld t;
    auto match = std::make_unique<Match>();
    // Ownership moves to the world on the next line, so this raw pointer is kept to switch allIn
    // later.
    Match* m = match.get();
    Vantor::MatchConnection::Install(t.world, std::move(match));
    MatchCatalog::Install(t.world, std::make_unique<Account>());
    GameSetting* s = Setting();
    EXPECT_EQ(s->GetAvatarInfo(), "avatar_caddie");
    EXPECT_EQ(s->GetAvatarStatValue(StatDefine::STAT_TIME), 5.f);
    EXPECT_EQ(s->GetAvatarStatValue(StatDefine::STAT_WIND), 0.f);
    EXPECT_EQ(s->GetDriverInfo(), "");
    EXPECT_EQ(s->GetDriverStatValue(StatDefine::STAT_DISTANCE), 0.f);  // nothing equipped
    EXPECT_EQ(s->GetDriverStateDistanceValue(), 0.f);

    s->SetMapDetaile("MiddleWater", EGameType::Multiplay);
    s->SetEntryFee(1234);
    // The account's fee for the selected map, 300, wins over the 1234 set by hand until the match
    // is all in.
    EXPECT_EQ(s->EntryFee(), 300);
    m->allIn = true;
    EXPECT_EQ(s->EntryFee(), 1234);
}
