/*
 * Checks how the player and system strings are turned into a platform, how screen density affects
 * scaling, and how the device keeps the screen awake and tracks held keys. Detection and scaling
 * are called directly with made-up inputs, while the keep-awake tests need a headless host to move
 * the time.
 */
#include "app/Platform.h"

#include <gtest/gtest.h>

#include "app/Device.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

TEST(PlatformTest, DetectionRows) {
    struct Case {
        const char* player;
        const char* os;
        const char* version;
        const char* expectOs;
        const char* expectPlatform;
        bool mobile, plugin, pellucid;
    };
    // The same system string can give different results: "Mac OS 13" is mac for Desktop but
    // unknown for Pellucid-Desktop. An unknown system makes the platform unknown for Desktop,
    // whereas the PlugIn rows give web on any system.
    const Case cases[] = {
        {"Pellucid-Em", "Windows 10", "", "unknown", "web", false, true, true},
        {"Pellucid-Desktop", "Windows 10", "", "win", "desktop", false, false, true},
        {"Pellucid-Desktop", "Mac OS 13", "", "unknown", "desktop", false, false, true},
        {"Desktop", "Windows 10", "", "win", "desktop", false, false, false},
        {"PlugIn", "Windows 10", "", "win", "web", false, true, false},
        {"Desktop", "Mac OS 13", "", "mac", "desktop", false, false, false},
        {"PlugIn", "Mac OS 13", "", "mac", "web", false, true, false},
        {"StandAlone", "iPhone", "IOS 17", "ios", "ios", true, false, false},
        {"StandAlone", "Android", "AND 14", "android", "android", true, false, false},
        {"Desktop", "Linux 6.1", "LNX", "linux", "desktop", false, false, false},
        {"PlugIn", "Linux 6.1", "LNX", "linux", "web", false, true, false},
        {"PlugIn", "Web", "WEB", "unknown", "web", false, true, false},
        {"Desktop", "Haiku", "HKU", "unknown", "unknown", false, false, false},
    };
    for (const Case& c : cases) {
        Platform p = Platform::Detect({c.player, c.os, c.version, 96});
        EXPECT_EQ(p.os(), c.expectOs) << c.player << " " << c.os;
        EXPECT_EQ(p.platform(), c.expectPlatform) << c.player << " " << c.os;
        EXPECT_EQ(p.isMobile(), c.mobile);
        EXPECT_EQ(p.isDesktop(), !c.mobile);  // web pages count as desktop
        EXPECT_EQ(p.isPlugin(), c.plugin);
        EXPECT_EQ(p.isPellucid(), c.pellucid);
    }
#if defined(__EMSCRIPTEN__)
    EXPECT_TRUE(Platform::Current().isPlugin());
#else
    // Outside a web build this describes the machine running the test, so it holds only on Linux.
    EXPECT_TRUE(Platform::Current().isLinux());
    EXPECT_EQ(Platform::Current().platform(), "desktop");
#endif
}

TEST(PlatformTest, DensityClassesAndScaleFactor) {
    // Both limits belong to the middle class: 240 and 120 are mdpi, and one step beyond either
    // changes the class.
    EXPECT_STREQ(DPI::Classify(241), "hidpi");
    EXPECT_STREQ(DPI::Classify(240), "mdpi");
    EXPECT_STREQ(DPI::Classify(120), "mdpi");
    EXPECT_STREQ(DPI::Classify(119), "lodpi");
    Platform phone = Platform::Detect({"StandAlone", "Android", "AND 14", 300});
    Platform desktop = Platform::Detect({"Desktop", "Linux", "LNX", 300});
    // The two calls differ only in the platform, so the cut from 2 to 1.5 comes from being a
    // phone.
    EXPECT_EQ(DPI::GetStageScaleFactor(2, phone, "mdpi"), 1.5);
    EXPECT_EQ(DPI::GetStageScaleFactor(2, desktop, "mdpi"), 2);
    // The override is shared by the whole process and wins over platform and density class. It is
    // put back to NaN at the end so that later calls compute the factor again.
    DPI::OverrideScaleFactor = 3;
    EXPECT_EQ(DPI::GetStageScaleFactor(2, phone, "mdpi"), 3);
    EXPECT_EQ(DPI::GetStageScaleFactor(1, desktop, "lodpi"), 3);
    DPI::OverrideScaleFactor = std::nan("");
}

TEST(PlatformTest, KeepAwakeIsReleasedTenToTwentySecondsAfterTheLastRequest) {
    platform::HeadlessHost host;
    Device device;
    std::vector<bool> told;
    device.setKeepAwakeSwitch([&](bool awake) { told.push_back(awake); });
    // Requests in each frame, for longer than the 20-second upper limit, must give a single true
    // and no release in between.
    for (int i = 0; i < 1500; ++i) {  // 24 seconds of frames
        device.preventSleep(false);
        host.tick(16);
    }
    EXPECT_EQ(told, (std::vector<bool>{true}));
    int64_t last = host.clock().nowMs();
    // Steps of 100 ms mean that the release is noticed up to 100 ms late. The loop ends only when
    // the release comes.
    while (device.sleepPrevented())
        host.tick(100);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    int64_t released = host.clock().nowMs() - last;
    EXPECT_GE(released, 10000);
    EXPECT_LE(released, 20000);
}

TEST(PlatformTest, KeepAwakeInAWebPageNeverTellsTheDevice) {
    platform::HeadlessHost host;
    Device device;
    int told = 0;
    device.setKeepAwakeSwitch([&](bool) { ++told; });
    device.preventSleep(true);
    host.tick(30000);
    device.preventSleep(true);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(device.sleepPrevented());
}

TEST(PlatformTest, KeysHeldAndReleasedOnDeactivation) {
    GlobalKeyState keys;
    keys.keyDown(15);
    EXPECT_TRUE(keys.ctrlLike());
    keys.keyDown(16);
    EXPECT_TRUE(keys.shift());
    // No key-up is sent; a key let go while another window has the focus would otherwise stay
    // held.
    keys.deactivated();
    EXPECT_FALSE(keys.shift());
    EXPECT_FALSE(keys.ctrlLike());
    EXPECT_FALSE(keys.isDown(9999));
}

}  // namespace
}  // namespace kestrel
