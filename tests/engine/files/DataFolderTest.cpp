/*
 * Exercises DataFolder, which keeps named files below one root, and the LoadRecord and SaveRecord
 * helpers on top of it. The tests run on a real temporary folder and watch three things together:
 * the return value, the captured log and the directory listing. A write goes to a temporary file
 * that is renamed over the target, so faults injected through faultHook at each stage must leave
 * the old content and no stray file. Names that would leave the root are refused before the disk
 * is touched.
 */
#include "engine/files/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/files/RecordFile.h"
#include "tests/common/TempFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Each test gets its own base path, which SetUp leaves uncreated; the DataFolder constructor or
// the test itself makes it.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = MakeTempFolder();
        // Many tests provoke failures on purpose, so their log lines are captured for checking
        // instead of printed.
        log.echoToStderr = false;
        log.StartCapture();
    }
    void TearDown() override { fs::remove_all(base); }

    std::vector<std::string> Listing(const fs::path& dir) {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // directory_iterator has no defined order, so sorting makes the lists comparable. Dot
        // files are listed too, which is how a left-over temporary would show.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path base;
    Log log;
};

TEST_F(DataFolderTest, CreatesTheFolderAndJoinsNamesOntoIt) {
    DataFolder folder(base / "a" / "b", log);
    EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
    // The leading slash is optional and does not make the name absolute.
    EXPECT_EQ(folder.Path("/SettingInfo.bytes"), base / "a" / "b" / "SettingInfo.bytes");
    EXPECT_EQ(folder.Path("SettingInfo.bytes"), base / "a" / "b" / "SettingInfo.bytes");

    EXPECT_FALSE(folder.Exists("/SettingInfo.bytes"));
    EXPECT_FALSE(folder.ReadText("/SettingInfo.bytes"));
    EXPECT_TRUE(log.Captured().empty());  // a missing file is not worth a line

    ASSERT_TRUE(folder.WriteText("/SettingInfo.bytes", "one"));
    EXPECT_TRUE(folder.Exists("/SettingInfo.bytes"));
    EXPECT_EQ(folder.ReadText("/SettingInfo.bytes"), "one");
    // The explicit length keeps the zero byte: 3 + 1 + 5 = 9. Without it the string would end
    // after "two".
    ASSERT_TRUE(folder.WriteText("/SettingInfo.bytes", std::string("two\0bytes", 9)));
    EXPECT_EQ(folder.ReadText("/SettingInfo.bytes"), std::string("two\0bytes", 9));
    ASSERT_TRUE(folder.WriteText("/empty", ""));
    // An empty file reads as an empty string, which differs from the empty optional of a missing
    // file.
    EXPECT_EQ(folder.ReadText("/empty"), "");

    EXPECT_TRUE(folder.Delete("/SettingInfo.bytes"));
    EXPECT_FALSE(folder.Exists("/SettingInfo.bytes"));
    // Deleting a missing file returns false but, as the next check shows, logs nothing.
    EXPECT_FALSE(folder.Delete("/SettingInfo.bytes"));
    EXPECT_TRUE(log.Captured().empty());
    EXPECT_EQ(Listing(folder.Root()), std::vector<std::string>{"empty"});
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderAreRefused) {
    DataFolder folder(base / "data", log);
    // With "sub" really there, "/sub/../../outside" cannot fail merely for want of a folder.
    fs::create_directories(base / "data" / "sub");
    // Besides climbing out, the list has names that stand for a folder ("/", "/a/..", "/sub/"),
    // and one with a zero byte, which a C file call would cut to "/out".
    const std::string names[] = {
        "",
        "/",
        "/..",
        "/../outside",
        "../outside",
        "/a/../../outside",
        "//outside",
        "/sub/",
        "/sub/../../outside",
        "/a/..",
        std::string("/out\0side", 9),
    };
    for (const std::string& name : names) {
        log.ClearCaptured();
        EXPECT_FALSE(folder.WriteText(name, "x")) << name;
        EXPECT_FALSE(folder.ReadText(name)) << name;
        EXPECT_FALSE(folder.Exists(name)) << name;
        EXPECT_FALSE(folder.Delete(name)) << name;
        EXPECT_TRUE(folder.Path(name).empty()) << name;
        // One line for each of the five calls above, Path included.
        EXPECT_EQ(log.Count("Refused file name"), 5u) << name;
    }
    EXPECT_FALSE(fs::exists(base / "outside"));
    EXPECT_FALSE(fs::exists("/outside"));
    EXPECT_EQ(Listing(base), std::vector<std::string>{"data"});

    // A sub-folder that stays inside is fine.
    EXPECT_TRUE(folder.WriteText("/sub/in.bytes", "ok"));
    EXPECT_EQ(folder.ReadText("sub/in.bytes"), "ok");
}

// Synced or not (a write not waited onto the disk has no sync stage), a
// write is all or nothing.
TEST_F(DataFolderTest, AFailedWriteAtAnyStageKeepsTheOldFile) {
    const WriteStage stages[] = {WriteStage::Open, WriteStage::Write, WriteStage::Sync,
                                 WriteStage::Rename};
    for (bool sync : {true, false})
        for (WriteStage stage : stages) {
            // An unsynced write never reaches this stage, so the hook would not fire and the write
            // would succeed.
            if (!sync && stage == WriteStage::Sync) continue;
            SCOPED_TRACE(std::string(sync ? "synced" : "not synced") + ", stage " +
                         std::to_string(int(stage)));
            // The folder is removed at the end of each round, so each round needs a new DataFolder
            // to create it again.
            DataFolder folder(base, log);
            ASSERT_TRUE(folder.WriteText("/LoginInfo.bytes", "old content", sync));
            // Returning true makes that stage fail.
            folder.faultHook = [stage](WriteStage s) { return s == stage; };
            log.ClearCaptured();
            // The new text differs in length and content, so a partial overwrite of the old file
            // would be noticed.
            EXPECT_FALSE(folder.WriteText("/LoginInfo.bytes", "new content that is longer", sync));
            EXPECT_EQ(folder.ReadText("/LoginInfo.bytes"), "old content");
            EXPECT_TRUE(log.Contains("Could not write /LoginInfo.bytes"));
            // A new file that fails is simply not there.
            EXPECT_FALSE(folder.WriteText("/new.bytes", "x", sync));
            EXPECT_FALSE(folder.Exists("/new.bytes"));
            // No temporary file is left behind.
            EXPECT_EQ(Listing(base), std::vector<std::string>{"LoginInfo.bytes"});

            folder.faultHook = nullptr;
            EXPECT_TRUE(folder.WriteText("/LoginInfo.bytes", "new", sync));
            EXPECT_EQ(folder.ReadText("/LoginInfo.bytes"), "new");
            fs::remove_all(base);
        }
}

TEST_F(DataFolderTest, RealFailuresAreReportedAndLeaveNothingBehind) {
    DataFolder folder(base, log);
    fs::create_directories(base / "taken");
    fs::create_directories(base / "taken" / "child");  // a folder that rename cannot replace

    // The temporary has its own name, so a folder in the target's place is not met until the
    // rename.
    EXPECT_FALSE(folder.WriteText("/taken", "x"));
    EXPECT_TRUE(log.Contains("Could not write /taken (rename)"));
    EXPECT_FALSE(folder.ReadText("/taken"));
    EXPECT_TRUE(log.Contains("Cannot read /taken: not a file"));
    EXPECT_FALSE(folder.Exists("/taken"));
    EXPECT_FALSE(folder.Delete("/taken"));
    EXPECT_TRUE(fs::is_directory(base / "taken" / "child"));

    // Only the root is created for the caller; a missing sub-folder fails when the temporary is
    // opened.
    EXPECT_FALSE(folder.WriteText("/nofolder/x.bytes", "x"));
    EXPECT_TRUE(log.Contains("Could not write /nofolder/x.bytes (open)"));
    EXPECT_EQ(Listing(base), std::vector<std::string>{"taken"});

    // An oversized file (sparse, so the test stays cheap) is refused, not loaded.
    ASSERT_TRUE(folder.WriteText("/huge", ""));
    // One byte over the limit is enough to be refused.
    fs::resize_file(base / "huge", DataFolder::MaxReadBytes + 1);
    EXPECT_FALSE(folder.ReadText("/huge"));
    EXPECT_TRUE(log.Contains("Cannot read /huge: larger than"));
    fs::remove(base / "huge");

    if (::geteuid() != 0) {  // root reads everything
        ASSERT_TRUE(folder.WriteText("/locked", "secret"));
        fs::permissions(base / "locked", fs::perms::none);
        EXPECT_FALSE(folder.ReadText("/locked"));
        EXPECT_TRUE(log.Contains("Cannot read /locked"));
        fs::permissions(base / "locked", fs::perms::owner_all);
    }
}

TEST_F(DataFolderTest, TemporariesLeftByACrashAreCleared) {
    fs::create_directories(base);
    // These files must exist before the DataFolder does, because its constructor does the
    // clearing. The first name has six characters after ".tmp-" and is removed; ".keep.tmp-short"
    // has five and stays.
    std::ofstream(base / ".LoginInfo.bytes.tmp-a1B2c3") << "half";
    std::ofstream(base / ".keep.tmp-short") << "not ours";
    std::ofstream(base / "LoginInfo.bytes") << "whole";
    DataFolder folder(base, log);
    EXPECT_EQ(Listing(base), (std::vector<std::string>{".keep.tmp-short", "LoginInfo.bytes"}));
    EXPECT_EQ(folder.ReadText("/LoginInfo.bytes"), "whole");
}

// Fields names each member once, and both loading and saving go through it. Its order is the order
// in the file.
struct LoginInfo {
    bool isFirstLogin = true;
    int loginType = 0;
    int Language = 10;
    template <class V>
    void Fields(V& v) {
        v("isFirstLogin", isFirstLogin);
        v("loginType", loginType);
        v("Language", Language);
    }
};

TEST_F(DataFolderTest, RecordsLoadAndSave) {
    DataFolder folder(base, log);
    LoginInfo info;
    // A missing file is the normal first start: the load returns false, the defaults stay and
    // nothing is logged.
    EXPECT_FALSE(LoadRecord(folder, "/LoginInfo.bytes", info, log));
    EXPECT_TRUE(log.Captured().empty());

    info.isFirstLogin = false;
    info.loginType = 3;
    ASSERT_TRUE(SaveRecord(folder, "/LoginInfo.bytes", std::as_const(info), log));
    EXPECT_EQ(folder.ReadText("/LoginInfo.bytes"),
              R"({"isFirstLogin":false,"loginType":3,"Language":10})");
    LoginInfo back;
    ASSERT_TRUE(LoadRecord(folder, "/LoginInfo.bytes", back, log));
    EXPECT_FALSE(back.isFirstLogin);
    EXPECT_EQ(back.loginType, 3);

    ASSERT_TRUE(SaveRecord(folder, "/pretty.bytes", info, log, true));
    EXPECT_EQ(folder.ReadText("/pretty.bytes")->front(), '{');
    EXPECT_NE(folder.ReadText("/pretty.bytes")->find("\n    \"loginType\": 3"), std::string::npos);

    // Failing at the last stage shows the save is all or nothing: the file still holds loginType
    // 3, not 1.
    folder.faultHook = [](WriteStage s) { return s == WriteStage::Rename; };
    info.loginType = 1;
    EXPECT_FALSE(SaveRecord(folder, "/LoginInfo.bytes", info, log));
    folder.faultHook = nullptr;
    ASSERT_TRUE(LoadRecord(folder, "/LoginInfo.bytes", back, log));
    EXPECT_EQ(back.loginType, 3);
}

TEST_F(DataFolderTest, DamagedRecordFilesKeepTheDefaultsWithALogLine) {
    DataFolder folder(base, log);
    // Covers an empty file, cut-off text, valid JSON that is not an object, bytes that are not
    // UTF-8, and a complete object followed by a zero byte.
    const std::string damaged[] = {"",           "{",
                                   "[1,2]",      "garbage",
                                   "\"text\"",   "{\"loginType\":1,",
                                   "\xFF\xFE{}", std::string("{}\0", 3)};
    for (const std::string& text : damaged) {
        ASSERT_TRUE(folder.WriteText("/LoginInfo.bytes", text));
        log.ClearCaptured();
        LoginInfo info;
        // Differs from both the default 0 and the 1 in the cut-off text, so a half-applied read
        // would show.
        info.loginType = 2;
        EXPECT_FALSE(LoadRecord(folder, "/LoginInfo.bytes", info, log)) << text;
        EXPECT_EQ(info.loginType, 2);
        EXPECT_TRUE(info.isFirstLogin);
        EXPECT_EQ(log.Count("/LoginInfo.bytes is damaged"), 1u) << text;
    }
}

}  // namespace
