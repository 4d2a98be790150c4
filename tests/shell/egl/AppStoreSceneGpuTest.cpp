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
#include "shell/egl/AppStoreGpuRig.h"

namespace match3 {
namespace {

class AppStoreSceneGpuTest : public AppStoreGpuRig {
protected:
    AppStoreSceneGpuTest() : AppStoreGpuRig(320, 240) {}
    void tick(int64_t ms = 16) {
        gpu.deliverDue();
        host.tick(ms);
    }
};

TEST_F(AppStoreSceneGpuTest, ATapOnTheButtonTurnsItOrangeAndCountsOnTheLabel) {
    for (int i = 0; i < 300 && !has("Startup script done!"); ++i)
        tick();
    ASSERT_TRUE(has("Startup script done!"));
    for (const auto& line : log.at("error"))
        ADD_FAILURE() << line.text;
    for (const auto& line : log.at("warning"))
        EXPECT_EQ(line.sender, "session") << line.text;
    // The start script chose the locale through "core.game.utils" before it built the screen.
    EXPECT_EQ(kestrel::TextManager::Instance().getLocaleID(), "en-US");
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
