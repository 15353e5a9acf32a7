#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/common/BackendFixture.h"

namespace BackendTest {
namespace {

class BackendDataFileTest : public BackendFixture {};

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(BackendDataFileTest, DataSurvivesARestart) {
    StartService();
    std::string player;
    {
        BackendClient& c = SignedInClient("device-restart");
        player = c.PlayerId();
        ASSERT_TRUE(Run<int64_t>([&](auto ok, auto err) {
                        c.UpdateUserData({{"MailCount", "1200"}}, std::nullopt, ok, err);
                    }).Ok());
    }
    RestartService();
    BackendClient& c = NewClient();
    auto login = Run<LoginResult>(
        [&](auto ok, auto err) { c.LoginWithDeviceId("device-restart", false, {}, ok, err); });
    ASSERT_TRUE(login.Ok());
    EXPECT_EQ(login.value->playerId, player);
    auto data = Run<UserDataResult>([&](auto ok, auto err) { c.GetUserData("", {}, ok, err); });
    ASSERT_TRUE(data.Ok());
    EXPECT_EQ(data.value->data["MailCount"].value, "1200");
}

TEST_P(BackendDataFileTest, ADamagedFileGivesAClearErrorNotACrash) {
    // Junk, and a file cut to nothing: SQLite would take the empty one for a
    // new database and every account would be gone.
    const std::string contents[] = {
        "this is no database, just some bytes that were left here" + std::string(4096, '\x5a'),
        ""};
    for (const std::string& content : contents) {
        {
            std::ofstream out(settings.dataFile, std::ios::binary | std::ios::trunc);
            out << content;
        }
        std::string error;
        EXPECT_FALSE(TryStartService(&error));
        EXPECT_NE(error.find("backend data file"), std::string::npos) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_FALSE(service->IsReady());

        // Every request is answered with the error object, and the file is left as it was.
        BackendClient& c = NewClient();
        auto r = Run<LoginResult>(
            [&](auto ok, auto err) { c.LoginWithDeviceId("device-x", true, {}, ok, err); });
        EXPECT_EQ(r.Code(), BackendErrorCode::DataStoreDamaged);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->httpStatus, 503);
        EXPECT_NE(r.error->message.find("damaged"), std::string::npos);
        EXPECT_EQ(std::filesystem::file_size(settings.dataFile), content.size());
    }
}

TEST_P(BackendDataFileTest, AFileDamagedInsideGivesAClearError) {
    StartService();
    SignedInClient("device-pages");
    service.reset();
    RestartService();  // settle the write-ahead log into the file
    service.reset();
    // Overwrite the middle of the file, leaving its header intact.
    {
        std::fstream f(settings.dataFile, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(1024);
        f << std::string(8192, '\x01');
    }
    std::string error;
    const bool started = TryStartService(&error);
    if (started) {
        // Damage that the check missed must still end in an error, not a crash.
        BackendClient& c = NewClient();
        auto r = Run<LoginResult>(
            [&](auto ok, auto err) { c.LoginWithDeviceId("device-pages", false, {}, ok, err); });
        EXPECT_FALSE(r.Ok());
    } else {
        EXPECT_NE(error.find("backend data file"), std::string::npos) << error;
    }
}

TEST_P(BackendDataFileTest, AMissingSeedFolderGivesAClearError) {
    settings.contentFolder = (folder_ / "nowhere").string();
    std::string error;
    EXPECT_FALSE(TryStartService(&error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    BackendClient& c = NewClient();
    auto r = Run<std::map<std::string, std::string>>(
        [&](auto ok, auto err) { c.GetTitleData({}, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::ServiceUnavailable);
}

// The seed is read while the data file opens: when both are unusable, the
// seed's fault is the one reported and served, and the data file is left as it was.
TEST_P(BackendDataFileTest, ASeedThatDoesNotReadIsReportedBeforeADamagedDataFile) {
    const std::string junk = "no database" + std::string(4096, '\x5a');
    {
        std::ofstream out(settings.dataFile, std::ios::binary | std::ios::trunc);
        out << junk;
    }
    const auto seed = folder_ / "seed";
    std::filesystem::copy(settings.contentFolder, seed);
    std::ofstream(seed / "titledata.json", std::ios::trunc) << "{ not json";
    settings.contentFolder = seed.string();
    std::string error;
    EXPECT_FALSE(TryStartService(&error));
    EXPECT_NE(error.find("titledata.json"), std::string::npos) << error;
    EXPECT_EQ(error.find("backend data file"), std::string::npos) << error;
    EXPECT_EQ(service->StartError(), error);
    BackendClient& c = NewClient();
    auto r = Run<LoginResult>(
        [&](auto ok, auto err) { c.LoginWithDeviceId("device-x", true, {}, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::ServiceUnavailable);
    EXPECT_EQ(std::filesystem::file_size(settings.dataFile), junk.size());
}

// What is written reaches the data file itself while the service runs (its log is copied
// back on a thread of the store's own), after a first start and after a second one.
TEST_P(BackendDataFileTest, WritesReachTheDataFileWhileTheServiceRuns) {
    StartService();
    for (int start = 0; start < 2; ++start) {
        if (start == 1) {
            std::string error;
            ASSERT_TRUE(service->Start(&error)) << error;
        }
        // The writes go to the log first: the file changes only when the log is copied.
        const std::string before = FileText(settings.dataFile);
        for (int i = 0; i < 5; ++i)
            SignedInClient("device-copied-" + std::to_string(start) + "-" + std::to_string(i));
        bool copied = false;
        for (int wait = 0; wait < 200 && !copied; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            copied = FileText(settings.dataFile) != before;
        }
        EXPECT_TRUE(copied) << "start " << start << ": the file stayed as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, BackendDataFileTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace BackendTest
