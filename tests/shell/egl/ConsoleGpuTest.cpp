#if defined(GEMVALE_DEVELOPER)
// The developer console over the application's demo screen, rendered headless over OpenGL ES
// on llvmpipe: the scene's frame read back with the console's layer, as its text engine paints
// it, laid over it (premultiplied "over"). The layer shows the commands and their results
// newest first; after Up the input field holds the last command again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/console/Console.h"
#include "config/DeveloperData.h"
#include "display/support/GoldenImage.h"
#include "shell/egl/AppStoreGpuRig.h"

namespace match3 {
namespace {

class ConsoleGpuTest : public AppStoreGpuRig {
protected:
    ConsoleGpuTest() : AppStoreGpuRig(640, 400) {}
    void SetUp() override {
        kestrel::DeveloperData::Instance().write("developer", kestrel::Value(true));
        AppStoreGpuRig::SetUp();
    }
    void TearDown() override {
        AppStoreGpuRig::TearDown();
        kestrel::DeveloperData::Instance().write("developer", kestrel::Value(nullptr));
    }
    void tick(int64_t ms = 16) {
        gpu.deliverDue();
        host.tick(ms);
    }
    void key(int32_t code) {
        kestrel::platform::KeyEvent event;
        event.keyCode = code;
        host.stage().textEntry().key(event);
        tick();
    }
    void command(const std::string& code) {
        host.stage().textEntry().type(code);
        key(kestrel::platform::keys::Enter);
    }
    // The scene's last frame with the console's layer over it.
    kestrel::Bitmap withConsole() {
        kestrel::Bitmap picture = frame();
        kestrel::Console* console = launcher->application().console();
        int32_t width = 0, height = 0;
        std::vector<uint8_t> layer =
            const_cast<kestrel::ConsoleOverlay*>(console->overlay())->paint(width, height);
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
        const size_t count = std::min(layer.size(), picture.pixels.size());
        for (size_t i = 0; i < count; i += 4) {
            const int keep = 255 - layer[i + 3];
            for (size_t c = 0; c < 4; ++c)
                picture.pixels[i + c] =
                    static_cast<uint8_t>(layer[i + c] + (picture.pixels[i + c] * keep + 127) / 255);
        }
        return picture;
    }
};

TEST_F(ConsoleGpuTest, TheConsoleOverTheDemoScreenAndAfterUp) {
    for (int i = 0; i < 300 && !has("Startup script done!"); ++i)
        tick();
    ASSERT_TRUE(has("Startup script done!"));
    kestrel::TextManager::Instance().select("en-US");
    for (int i = 0; i < 30; ++i)
        tick();
    kestrel::platform::KeyEvent toggle;
    toggle.keyCode = kestrel::platform::keys::Backquote;
    launcher->key(toggle);
    tick();
    kestrel::Console* console = launcher->application().console();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->isShowed());
    // Lines of the start-up stay below the commands; the test keeps only its own.
    for (int i = 0; i < kestrel::Console::LogLines; ++i)
        console->log().addLine("");
    command("error('boom')");
    kestrel::Log.warning("test", "a warning with $(n), $(t) and $(missing)",
                         kestrel::Record{{"n", 3}, {"t", "<text>"}});
    command("1, \"a\"");
    command("1 + 1");
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(withConsole(), "rendered/console-over-scene"));
    key(kestrel::platform::keys::Up);
    EXPECT_EQ(host.stage().textEntry().text(), "1 + 1");
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(withConsole(), "rendered/console-after-up"));
}

}  // namespace
}  // namespace match3
#endif
