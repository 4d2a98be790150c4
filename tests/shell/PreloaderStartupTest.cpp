// The loading screens in the real start-up, on a headless host over the test content store:
// the preloader from the first frame until the start script reports the end of preloading,
// the page's notices in order, and the loading overlay while a lost GPU context is restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ShellTestSupport.h"
#include "shell/loading/LoaderOverlay.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"
#include "support/StoreLaunch.h"

namespace match3 {
namespace {

class PreloaderStartupTest : public ::testing::Test {
protected:
    void TearDown() override {
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    bool has(const std::string& text) const {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const auto& line) { return line.text == text; });
    }
    // Ticks until the start script has run (at most 300 frames of 16 ms).
    void tickUntilStarted() {
        for (int i = 0; i < 300 && !has("Startup script done!"); ++i)
            host.tick(16);
        ASSERT_TRUE(has("Startup script done!"));
    }
    // The page's calls of the loading screens, in order.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& call : page.calls())
            if (call.name == "preload_ready" || call.name == "swf_ready" ||
                call.name == "on_preload_progress" || call.name == "on_preload_finished")
                out.push_back(call.name + call.argsJson);
        return out;
    }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    testing_support::FakePage page;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(PreloaderStartupTest, ThePreloaderShowsFromTheFirstFrameUntilTheScriptsReportTheEnd) {
    launcher = testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", 800, 600);
    kestrel::Preloader& preloader = launcher->preloader();
    // On the stage from the start; its picture as soon as the art has come, before the start
    // script runs.
    EXPECT_EQ(host.stage().natives(),
              std::vector<kestrel::platform::INativeStageObject*>{&preloader});
    for (int i = 0; i < 20 && !preloader.picture(); ++i)
        host.tick(16);
    ASSERT_NE(preloader.picture(), nullptr);
    EXPECT_FALSE(has("Startup script done!"));
    EXPECT_EQ(preloader.picture()->matrix.a, 0.625);

    tickUntilStarted();
    // The start script reported the end of preloading; the pictures go at the next frame.
    EXPECT_NE(preloader.picture(), nullptr);
    EXPECT_FALSE(preloader.removed());
    host.tick(16);
    EXPECT_TRUE(preloader.removed());
    EXPECT_TRUE(host.stage().natives().empty());
    // The desktop runtime shows no bar.
    EXPECT_EQ(preloader.fill(), std::nullopt);
    // The store has every loading picture with its parts. (Under node the web build's page
    // bridge has no page behind it: its notices fail and say so.)
    for (const auto& line : log.lines) {
#if defined(__EMSCRIPTEN__)
        if (line.text.rfind("The page call jsapi_", 0) == 0)
            continue;
#endif
        EXPECT_NE(line.sender, "loading") << line.text;
    }
}

TEST_F(PreloaderStartupTest, OnAPageTheNoticesComeInOrderAndASecondEndReachesOnlyThePage) {
    for (const char* notice :
         {"preload_ready", "swf_ready", "on_preload_progress", "on_preload_finished"})
        page.answer(notice, "null");
    launcher = testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", 800, 600, {},
                                        kestrel::Record{{"embed", "vk"}}, &page);
    // Both before anything of the main object reaches the page.
    ASSERT_GE(page.calls().size(), 2u);
    EXPECT_EQ(page.calls()[0].name, "preload_ready");
    EXPECT_EQ(page.calls()[1].name, "swf_ready");
    host.tick(16);
    // Content arriving (the store over the network reports its bytes).
    launcher->game().context().onProgress(9073754);
    ASSERT_TRUE(launcher->preloader().fill());
    EXPECT_NEAR(*launcher->preloader().fill(), 0.75776211681831318, 1e-12);
    // The embedding portal wants the kit, but this build has no address for it.
    EXPECT_EQ(launcher->preloader().marketingKit(), nullptr);

    tickUntilStarted();
    host.tick(16);
    EXPECT_TRUE(launcher->preloader().removed());
    kestrel::luatest::Eval(*launcher->game().context().mainLua(),
                           "require('core.game.utils').PreloadingReady()");
    host.tick(16);
    EXPECT_EQ(notices(), (std::vector<std::string>{
                             "preload_ready[]", "swf_ready[]", "on_preload_progress[9073754]",
                             "on_preload_finished[]", "on_preload_finished[]"}));
}

TEST_F(PreloaderStartupTest, APageWithoutTheNoticesIsWarnedAboutAndTheStartGoesOn) {
    launcher =
        testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", 800, 600, {}, {}, &page);
    tickUntilStarted();
    EXPECT_TRUE(
        has("The page call jsapi_preload_ready failed: the page has no function "
            "jsapi_preload_ready"));
    EXPECT_TRUE(
        has("The page call jsapi_on_preload_finished failed: the page has no function "
            "jsapi_on_preload_finished"));
}

TEST_F(PreloaderStartupTest, WhileALostContextIsRestoredTheOverlayIsShownThenTakenOff) {
    launcher = testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", 800, 600);
    tickUntilStarted();
    host.tick(16);
    ASSERT_TRUE(host.stage().natives().empty());

    host.render().hold(true);
    host.render().lose();
    host.tick(16);
    EXPECT_TRUE(host.stage().natives().empty());
    host.render().hold(false);
    host.tick(16);
    ASSERT_TRUE(has("GPU context restoring"));
    ASSERT_EQ(host.stage().natives().size(), 1u);
    auto* overlay = dynamic_cast<kestrel::LoaderOverlay*>(host.stage().natives()[0]);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->picture(), nullptr);
    EXPECT_EQ(overlay->picture()->matrix.tx, 400);
    EXPECT_EQ(overlay->picture()->matrix.ty, 300);

    for (int i = 0; i < 5 && !has("GPU context restored"); ++i)
        host.tick(16);
    EXPECT_TRUE(has("GPU context restored"));
    EXPECT_TRUE(host.stage().natives().empty());
}

}  // namespace
}  // namespace match3
