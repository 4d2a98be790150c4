// The application started on the test content store at 1280 x 720, headless over OpenGL ES on
// llvmpipe: below the demo the start script builds an adaptive screen from Lua (blocks from
// the screen block, a flex row of texts, a scrolling list of 30 buttons, a slider, a counter
// bound by an observer, a fade-in). Where the widgets are is first compared with
// tests/tools/adaptive_screen_golden.py; then a scripted drag of the list, a tap on a button
// and on the slider, and a turn to 720 x 1280 each give the frame drawn once and checked in
// (rendered/adaptive-screen-*).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "adaptive/ui/Widget.h"
#include "display/support/GoldenImage.h"
#include "lua/LuaContext.h"
#include "math/Point2D.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/egl/AdaptiveScreenGolden.h"
#include "shell/egl/AppStoreGpuRig.h"

namespace match3 {
namespace {

using kestrel::platform::StageInputKind;
namespace golden = adaptivescreengolden;

class AdaptiveScreenGpuTest : public AppStoreGpuRig {
protected:
    AdaptiveScreenGpuTest() : AppStoreGpuRig(1280, 720) {}
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            gpu.deliverDue();
            host.tick(16);
        }
    }
    void pointer(StageInputKind kind, double x, double y) { host.stage().pointer(kind, x, y); }
    // The widget the screen module names by the Lua expression under its widgets table.
    kestrel::Widget* widget(const std::string& path) {
        kestrel::LuaContext& lua = *launcher->game().context().mainLua();
        const int top = lua.getTop();
        lua.loadNamedString("=test", "return require('game.adaptive').widgets." + path);
        lua.call(0, 1);
        auto* found =
            dynamic_cast<kestrel::Widget*>(kestrel::LuaDisplayTypes::ToHandleNode(lua, -1));
        lua.setTop(top);
        return found;
    }
    void expectAt(const std::string& path, const golden::Rect& rect) {
        kestrel::Widget* w = widget(path);
        ASSERT_TRUE(w) << path;
        kestrel::Point2D topLeft(0, 0), bottomRight(w->width(), w->height());
        w->localToGlobal(topLeft);
        w->localToGlobal(bottomRight);
        EXPECT_NEAR(topLeft.x, rect.left, 1e-9) << path;
        EXPECT_NEAR(topLeft.y, rect.top, 1e-9) << path;
        EXPECT_NEAR(bottomRight.x, rect.right, 1e-9) << path;
        EXPECT_NEAR(bottomRight.y, rect.bottom, 1e-9) << path;
    }
    void expectScreen(const golden::Screen& screen) {
        expectAt("title", screen.title);
        expectAt("counter", screen.counter);
        expectAt("window", screen.window);
        expectAt("track", screen.track);
    }
};

TEST_F(AdaptiveScreenGpuTest, DraggedTappedAndTurned) {
    for (int i = 0; i < 300 && !has("Startup script done!"); ++i)
        tick();
    ASSERT_TRUE(has("Startup script done!"));
    // The start script chose the locale through "core.game.utils".
    EXPECT_EQ(kestrel::TextManager::Instance().getLocaleID(), "en-US");
    // The fade-in takes half a second.
    tick(40);
    expectScreen(golden::Wide);
    for (int i = 0; i < golden::Buttons; ++i)
        expectAt("buttons[" + std::to_string(i + 1) + "]", golden::ButtonsAtRest[i]);

    // The list's window spans y 340 to 620: a finger pulls it 290 points up, holds, lets go.
    pointer(StageInputKind::PointerDown, 640, 590);
    tick();
    for (int step = 1; step <= 10; ++step) {
        pointer(StageInputKind::PointerMove, 640, 590 - 29 * step);
        tick();
    }
    tick(10);
    pointer(StageInputKind::PointerUp, 640, 300);
    tick(90);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/adaptive-screen-dragged"));

    // A tap on a button counts (the observer writes the header), a tap on the slider turns it on.
    for (const auto& [x, y] : {std::pair{640.0, 480.0}, std::pair{640.0, 660.0}}) {
        pointer(StageInputKind::PointerDown, x, y);
        tick();
        pointer(StageInputKind::PointerUp, x, y);
        tick();
    }
    tick(30);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/adaptive-screen-tapped"));

    host.stage().resize(720, 1280);
    tick(5);
    expectScreen(golden::Tall);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/adaptive-screen-turned"));
    for (const auto& line : log.at("error"))
        ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace match3
