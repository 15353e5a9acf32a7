/*
 * Checks that typed values stored in Preferences come back unchanged, both from memory and through
 * /prefs.json in a DataFolder. Setters mark the object dirty only on a real change, and Save or
 * SaveIfDirty writes the file and clears the mark if the write succeeds. A new Preferences on the
 * same folder loads what was written, which is how the tests tell stored values from remembered
 * ones. Problems show up as captured log lines and default values, and write failures are staged
 * through the folder's faultHook.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/files/DataFolder.h"
#include "tests/common/TempFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Gives a test its own temporary folder and a silent log that captures its lines. The DataFolder
// sits in an optional because it can only be built once SetUp has made the base path.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = MakeTempFolder();
        log.echoToStderr = false;
        log.StartCapture();
        folder.emplace(base, log);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
    Log log;
    std::optional<DataFolder> folder;
};

// The inner block destroys the first Preferences, so the second one can only get its values from
// the file.
TEST_F(PreferencesTest, ValuesSurviveASaveAndAReload) {
    {
        Preferences prefs(*folder, log);
        EXPECT_EQ(prefs.GetInt("Language"), 0);
        EXPECT_EQ(prefs.GetInt("Language", 10), 10);
        EXPECT_FALSE(prefs.HasKey("Language"));
        prefs.SetInt("Language", 23);
        prefs.SetInt("NewMap", 1);
        prefs.SetInt("Min", INT32_MIN);
        prefs.SetFloat("Volume", 0.1f);
        prefs.SetFloat("Whole", 2.f);
        prefs.SetFloat("Tiny", -1e-7f);
        prefs.SetString("Name", "Guest42 \"\xC3\xA9\"");
        prefs.SetString("Empty", "");
        EXPECT_TRUE(prefs.IsDirty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    // Keys come out sorted and without spaces. A whole float keeps its ".0", which is what lets
    // 2.0 load as a float while 23 loads as an int, and 0.1 is written in short form yet reads
    // back as the same float.
    EXPECT_EQ(folder->ReadText("/prefs.json"),
              "{\"Empty\":\"\",\"Language\":23,\"Min\":-2147483648,\"Name\":\"Guest42 "
              "\\\"\xC3\xA9\\\"\",\"NewMap\":1,\"Tiny\":-1e-07,\"Volume\":0.1,\"Whole\":2.0}");
    Preferences prefs(*folder, log);
    EXPECT_EQ(prefs.GetInt("Language"), 23);
    EXPECT_EQ(prefs.GetInt("NewMap"), 1);
    EXPECT_EQ(prefs.GetInt("Min"), INT32_MIN);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("Whole"), 2.f);  // still a float, not an int
    EXPECT_EQ(prefs.GetInt("Whole", -1), -1);
    EXPECT_EQ(prefs.GetFloat("Tiny"), -1e-7f);
    EXPECT_EQ(prefs.GetString("Name"), "Guest42 \"\xC3\xA9\"");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_TRUE(log.Captured().empty());
}

// Nothing is converted between types: even the text "7" is not read as an int, and an int is not
// widened to a float.
TEST_F(PreferencesTest, ReadingWithTheOtherTypeAnswersTheDefault) {
    Preferences prefs(*folder, log);
    prefs.SetInt("i", 5);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "7");
    EXPECT_EQ(prefs.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.f), -1.f);
    // Setting another type replaces the value.
    prefs.SetString("i", "now text");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
}

TEST_F(PreferencesTest, DeleteAndDirtyTracking) {
    Preferences prefs(*folder, log);
    // With nothing to write, SaveIfDirty counts as a success.
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_FALSE(folder->Exists("/prefs.json"));  // nothing changed, nothing written

    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_EQ(folder->ReadText("/prefs.json"), R"({"a":1,"b":2})");

    // Setting the value already held is no change, so it does not cause a write.
    prefs.SetInt("a", 1);  // same value
    EXPECT_FALSE(prefs.IsDirty());
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.IsDirty());

    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_EQ(folder->ReadText("/prefs.json"), R"({"b":2})");

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(folder->ReadText("/prefs.json"), "{}");
}

TEST_F(PreferencesTest, ADamagedFileGivesEmptyPreferencesAndIsKeptUntilTheNextSave) {
    // Being valid JSON is not enough: "[1]" and "null" parse, but the top level has to be an
    // object.
    const std::string damaged[] = {"{\"Language\":23", "[1]", "", "\xFF", "null"};
    for (const std::string& text : damaged) {
        ASSERT_TRUE(folder->WriteText("/prefs.json", text));
        log.ClearCaptured();
        Preferences prefs(*folder, log);
        EXPECT_EQ(prefs.GetInt("Language", 10), 10) << text;
        EXPECT_FALSE(prefs.HasKey("Language"));
        EXPECT_TRUE(log.Contains("/prefs.json is damaged")) << text;
        // Loading a damaged file does not mark the preferences dirty, so the old text stays on
        // disk until something is set.
        EXPECT_TRUE(prefs.SaveIfDirty());
        EXPECT_EQ(folder->ReadText("/prefs.json"), text);  // not overwritten yet
        // 10 equals the default read above, but the key was absent, so storing it still counts as
        // a change.
        prefs.SetInt("Language", 10);
        EXPECT_TRUE(prefs.SaveIfDirty());
        EXPECT_EQ(folder->ReadText("/prefs.json"), R"({"Language":10})");
    }
}

TEST_F(PreferencesTest, ValuesOfOtherKindsAreSkippedWithALogLine) {
    ASSERT_TRUE(folder->WriteText(
        "/prefs.json",
        R"({"ok":1,"big":4294967296,"flag":true,"list":[1],"nil":null,"obj":{},"huge":1e300,"s":"x","f":0.5})"));
    // 4294967296 is 2 to the power of 32 and does not fit an int, and 1e300 is far beyond the
    // float range. With the bool, the list, the null and the object that makes the six skipped
    // values, while their neighbours still load.
    Preferences prefs(*folder, log);
    EXPECT_EQ(prefs.GetInt("ok"), 1);
    EXPECT_EQ(prefs.GetString("s"), "x");
    EXPECT_EQ(prefs.GetFloat("f"), 0.5f);
    for (const char* key : {"big", "flag", "list", "nil", "obj", "huge"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains("skipped 6 value(s)"));
}

TEST_F(PreferencesTest, AFailedSaveKeepsChangesAndRetriesAfterTheNextChange) {
    Preferences prefs(*folder, log);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());

    int writes = 0;
    // Returning true makes that stage of the write fail. Failing at Rename leaves the old file
    // whole, and counting Open shows how often a write was really begun.
    folder->faultHook = [&](WriteStage s) {
        if (s == WriteStage::Open) ++writes;
        return s == WriteStage::Rename;
    };
    prefs.SetInt("a", 2);
    EXPECT_FALSE(prefs.SaveIfDirty());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(folder->ReadText("/prefs.json"), R"({"a":1})");
    // The end of every frame asks again; without a change nothing is tried.
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(prefs.SaveIfDirty());
    // Eleven calls, one attempt: after a failure SaveIfDirty keeps answering false without
    // touching the disk until a value changes, so a broken disk is not hit each frame.
    EXPECT_EQ(writes, 1);

    folder->faultHook = nullptr;
    // The new change allows another attempt, which also writes the 2 left over from the failed
    // one.
    prefs.SetInt("b", 3);
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(folder->ReadText("/prefs.json"), R"({"a":2,"b":3})");

    // An explicit save always tries.
    folder->faultHook = [](WriteStage s) { return s == WriteStage::Write; };
    prefs.SetInt("c", 4);
    EXPECT_FALSE(prefs.Save());
    folder->faultHook = nullptr;
    // No value changed since the failure, so SaveIfDirty would not have tried here, but Save does.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(folder->ReadText("/prefs.json"), R"({"a":2,"b":3,"c":4})");
}

TEST_F(PreferencesTest, FloatsWithoutAStoredFormAreRefused) {
    Preferences prefs(*folder, log);
    prefs.SetFloat("v", 1.f);
    prefs.SetFloat("v", NAN);
    prefs.SetFloat("w", INFINITY);
    // A refused value leaves the earlier one in place, and a key that never had a value is not
    // created. JSON has no way to write NaN or infinity.
    EXPECT_EQ(prefs.GetFloat("v"), 1.f);
    EXPECT_FALSE(prefs.HasKey("w"));
    EXPECT_EQ(log.Count("not finite"), 2u);
}

TEST_F(PreferencesTest, TwoDevicesInOneProcessShareNothing) {
    // The second folder lies inside the first one's base, so TearDown removes both.
    DataFolder other(base / "device2", log);
    Preferences a(*folder, log), b(other, log);
    a.SetInt("Language", 23);
    a.Save();
    EXPECT_FALSE(b.HasKey("Language"));
    // b was loaded before the save and b2 after it, so neither memory nor the file is shared.
    Preferences b2(other, log);
    EXPECT_FALSE(b2.HasKey("Language"));
}

}  // namespace
