// The application started on the test content store, headless over OpenGL ES on llvmpipe:
// the start script loads its scripts, texts and bundle, builds the demo screen, and a tap on
// its button changes what the next frame shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "display/scene/SceneContainer.h"
#include "display/support/GoldenImage.h"
#include "match3/app/GameLauncher.h"
#include "platform/egl/EglGpuContext.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"
#include "text/TextManager.h"

namespace match3 {
namespace {

class AppStoreSceneGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        previous_ = kestrel::platform::IRenderHost::install(&gpu);
        host.stage().resize(320, 240);
        kestrel::HostDescription description;
        description.system = {"Desktop", "Linux 6.1", "1.0", 96};
        description.screenWidth = 320;
        description.screenHeight = 240;
        description.applicationDirectory = "/opt/gemvale";
        description.stage = &host.stage();
        launcher = std::make_unique<GameLauncher>(
            GameAppSettings{
                [] { return GameLauncher::PackageStore(GEMVALE_TEST_DATA "/app-store"); }, {}, ""},
            description);
        host.setFrameHandler([this] { launcher->frameTick(); });
    }
    void TearDown() override {
        launcher.reset();
        kestrel::platform::IRenderHost::install(previous_);
        kestrel::TextManager::Instance().reset();
        kestrel::shelltest::ResetProcessWide();
    }
    void tick(int64_t ms = 16) {
        gpu.deliverDue();
        host.tick(ms);
    }
    bool has(const std::string& text) const {
        for (const auto& line : log.lines)
            if (line.text == text)
                return true;
        return false;
    }
    // The last frame the scene drew: an empty frame reads the back buffer it left (the EGL
    // back buffer is offscreen, and presenting keeps it).
    kestrel::Bitmap frame() {
        kestrel::RenderDevice& device = launcher->game().context().render_device();
        device.begin();
        return device.present_for_screenshot();
    }

    kestrel::platform::HeadlessHost host;
    // The particles draw their births from the platform's random source.
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(4096)};
    kestrel::platform::EglRenderHost gpu;
    kestrel::platform::IRenderHost* previous_ = nullptr;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(AppStoreSceneGpuTest, ATapOnTheButtonTurnsItOrangeAndCountsOnTheLabel) {
    for (int i = 0; i < 300 && !has("Startup script done!"); ++i)
        tick();
    ASSERT_TRUE(has("Startup script done!"));
    for (const auto& line : log.at("error"))
        ADD_FAILURE() << line.text;
    for (const auto& line : log.at("warning"))
        EXPECT_EQ(line.sender, "session") << line.text;
    // The shell gives scripts no locale choice yet: the test picks the texts' language.
    kestrel::TextManager::Instance().select("en-US");
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/app-store-before-tap"));

    // A tap on the panel beside the button counts for nothing: the label then reads 1.
    for (const auto& [x, y] : {std::pair{60.0, 120.0}, std::pair{130.0, 165.0}}) {
        host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, x, y);
        host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, x, y);
    }
    tick();
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/app-store-after-tap"));
}

}  // namespace
}  // namespace match3
