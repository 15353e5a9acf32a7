#include "game/kez/KezUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/World.h"
#include "game/kez/KezDesktopDevice.h"
#include "game/kez/KezDevice.h"
#include "game/kez/KezSettings.h"

using Kez::KezUtil;

namespace {

struct Sample {
    std::string testStr;
    int testInt = 0;
    double testDouble = 0;
    template <class V>
    void Fields(V& v) {
        // The visiting order is the order of the keys in the written text, which the writer test
        // compares character by character.
        v("testStr", testStr);
        v("testInt", testInt);
        v("testDouble", testDouble);
    }
};

struct Wrapper {
    bool success = false;
    Sample detail;
    template <class V>
    void Fields(V& v) {
        v("success", success);
        v("detail", detail);
    }
};

class FixedDevice : public Kez::KezDevice {
public:
    std::string getDeviceUniqueId() override { return "device-7"; }
};

}  // namespace

TEST(KezUtil, HashOfUtf16CodeUnits) {
    struct Case {
        std::string text;
        int32_t hash;
    } cases[] = {
        {"", 0},
        {"a", 97},
        {"abc", -151933050},
    };
    for (const auto& c : cases) EXPECT_EQ(KezUtil::instance().getHash(c.text), c.hash) << c.text;
    // A character outside the BMP counts as its two surrogates.
    const uint32_t a1 = 0xDB710641u;  // 0xEDB88320 rotated left once
    // The first unit, 0xD83D, is multiplied by a1 rotated left once more, 0xB6E20C83, and the
    // second, 0xDE00, is added. Unsigned arithmetic wraps at 32 bits, and the cast below then
    // gives the signed value.
    const uint32_t expected = 0xD83Du * ((a1 << 1) | (a1 >> 31)) + 0xDE00u;
    EXPECT_EQ(KezUtil::instance().getHash("\xF0\x9F\x98\x80"), static_cast<int32_t>(expected));
}

TEST(KezUtil, WriterGivesCompactFieldsInOrder) {
    const Sample s{"Test", 1234, 1234.1234};
    EXPECT_EQ(KezUtil::instance().jsonStrToJsonObj(&s),
              "{\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234.1234}");
    Engine::JsonValue dict = Engine::JsonValue::MakeObject();
    dict.Set("z", 1);
    dict.Set("a", "two");
    EXPECT_EQ(KezUtil::instance().jsonStrToJsonObj(&dict), "{\"z\":1,\"a\":\"two\"}");
}

TEST(KezUtil, WritingNothingGivesTheEmptyTextAndNoLog) {
    Engine::World world;
    Engine::World::Scope scope(world);
    world.log.StartCapture();
    EXPECT_EQ(KezUtil::instance().jsonStrToJsonObj(static_cast<const Sample*>(nullptr)), "");
    EXPECT_EQ(KezUtil::instance().jsonStrToJsonObj(static_cast<const Engine::JsonValue*>(nullptr)),
              "");
    EXPECT_TRUE(world.log.Captured().empty());
}

TEST(KezUtil, ReaderIgnoresTheCipherPaddingAndLogsFailures) {
    Engine::World world;
    Engine::World::Scope scope(world);
    world.log.echoToStderr = false;
    world.log.StartCapture();
    const std::string text =
        "{\"success\":true,\"detail\":{\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234."
        "1234}}";
    // Nineteen NUL bytes follow the closing brace, so a reader that demanded the end of the text
    // right there would refuse this input.
    auto read = KezUtil::instance().jsonObjToJsonStr<Wrapper>(text + std::string(19, '\0'));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->success);
    EXPECT_EQ(read->detail.testStr, "Test");
    EXPECT_EQ(read->detail.testInt, 1234);
    EXPECT_EQ(read->detail.testDouble, 1234.1234);
    EXPECT_TRUE(world.log.Captured().empty());

    for (const std::string bad : {"", "not json", "[1,2]", "{\"a\":1} trailing"}) {
        // Cleared for each case, or the message of an earlier failure would satisfy the check
        // below.
        world.log.ClearCaptured();
        EXPECT_FALSE(KezUtil::instance().jsonObjToJsonStr<Wrapper>(bad).has_value()) << bad;
        EXPECT_TRUE(world.log.Contains("jsonToDataStr json parser fail : ")) << bad;
    }
}

TEST(KezUtil, DeviceIdComesFromTheDeviceInterface) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Kez::KezSettings::Of(world).device = std::make_shared<FixedDevice>();
    EXPECT_EQ(KezUtil::instance().getDeviceUniqueId(), "device-7");
}

TEST(KezDesktopDevice, StableHashedIdFromTheMachineId) {
    const auto file =
        std::filesystem::temp_directory_path() / ("kez-machine-id-" + std::to_string(::getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the device is created.
    std::ofstream(file) << "0123456789abcdef0123456789abcdef\n";
    Kez::KezDesktopDevice device(file.string());
    const std::string id = device.getDeviceUniqueId();
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id, device.getDeviceUniqueId());
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos) << "the raw machine id stays private";
    std::filesystem::remove(file);
    EXPECT_EQ(Kez::KezDesktopDevice(file.string()).getDeviceUniqueId(), "");
}
