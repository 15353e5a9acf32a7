#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "services/device/DesktopDevice.h"

using Services::DesktopDevice;
using Services::Device;

namespace {

// A World that keeps stderr quiet and captures its log, which the Contains check below needs.
struct Quiet {
    Quiet() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
    }
    Engine::World world;
};

}  // namespace

TEST(DesktopDevice, AWorldWithoutADeviceOfItsOwnRunsOnTheDesktopOne) {
    Quiet t;
    Device& device = Device::Of(t.world);
    EXPECT_NE(dynamic_cast<DesktopDevice*>(&device), nullptr);
    EXPECT_EQ(&Device::Of(t.world), &device);  // one per World
    EXPECT_EQ(device.GetPlatform(), Device::Platform::Other);
    EXPECT_EQ(device.ApiLevel(), 0);
    EXPECT_TRUE(device.IsReachable());
    Quiet other;
    EXPECT_NE(&Device::Of(other.world), &device);
}

TEST(DesktopDevice, ReportsTheFactsATestSetsAndLogsWhatItIsAsked) {
    Quiet t;
    auto owned = std::make_unique<DesktopDevice>(t.world);
    // Kept because Install takes ownership, and the test still has to read the desktop-only fields
    // afterwards.
    DesktopDevice* device = owned.get();
    device->country = "KR";
    device->language = "ko";
    device->apiLevel = 29;
    device->platform = Device::Platform::Android;
    device->reachable = false;
    Device::Install(t.world, std::move(owned));

    Device& d = Device::Of(t.world);
    EXPECT_EQ(d.LocaleCountry(), "KR");
    EXPECT_EQ(d.LocaleLanguage(), "ko");
    EXPECT_EQ(d.ApiLevel(), 29);
    EXPECT_FALSE(d.IsReachable());

    d.OpenURL("https://example.com/terms");
    d.Vibrate(Device::Haptic::Medium);
    d.SetScreenNeverSleep(true);
    d.Quit();
    // Lines are in call order, with the argument after the name.
    EXPECT_EQ(device->requests.Lines(),
              (std::vector<std::string>{"OpenURL https://example.com/terms", "Vibrate Medium",
                                        "SetScreenNeverSleep on", "Quit"}));
    EXPECT_TRUE(device->screenNeverSleeps);
    EXPECT_TRUE(device->quitRequested);
    EXPECT_TRUE(t.world.log.Contains("[Device] Vibrate Medium"));
}

TEST(DesktopDevice, TheRequestLogKeepsOnlyTheLatestLines) {
    Quiet t;
    DesktopDevice device(t.world);
    for (size_t i = 0; i < Services::RequestLog::MaxLines + 10; ++i)
        device.OpenURL(std::to_string(i));
    // Ten more than the limit were sent, numbered from 0, so 0 to 9 are dropped and 10 is the
    // oldest left.
    ASSERT_EQ(device.requests.Lines().size(), Services::RequestLog::MaxLines);
    EXPECT_EQ(device.requests.Lines().front(), "OpenURL 10");
}
