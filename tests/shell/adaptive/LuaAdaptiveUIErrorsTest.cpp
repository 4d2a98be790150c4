/*
 * Checks the error texts that scripts get from the widget and controller functions. A fixed Lua
 * prelude creates one object of several kinds, and each table row adds statements that misuse them
 * or, for some rows, must succeed. The loop joins prelude and row into one chunk, runs it through
 * errorOf and compares the whole message. A separate test builds its own context and loads the
 * module too early, which has to fail.
 */
#include <gtest/gtest.h>

#include "shell/adaptive/AdaptiveUILuaTestSupport.h"

namespace kestrel::adaptivetest {
namespace {

struct ErrorCase {
    // Runs directly after the prelude in the same chunk, so it can use the locals w, t, box,
    // button, slider and observer.
    const char* statements;
    // The complete message, with no marker or shortening. "no error" is what errorOf gives for
    // statements that succeed, so rows can also pin down calls that must be accepted.
    const char* expected;
};

// Being locals of a chunk that is run anew for each row, these objects are fresh each time: a row
// may dispose the button or slider without affecting the next. Both controllers are built on the
// same box, so a row that disposed box would touch both. An error raised in here would show up as
// a mismatch in every row.
constexpr const char* Objects =
    "local w = ui.CreateWidget(nil) "
    "local t = ui.CreateTextWidget(nil, style) "
    "local box = display.CreateSprite() "
    "local button = ui.CreateButtonController(box, {}) "
    "local slider = ui.CreateSlideController(box, display.CreateSprite(), 0, 1, {}, false) "
    "local observer = rx.CreateObserver(function() end) ";

// Every refusal of the module, exactly as the script sees it.
const ErrorCase Cases[] = {
    // Self, by each type text; a widget method on another kind of node is a self error too.
    {"w.getBlock(5)", "expected self to be Widget (method call with '.' instead of ':'?)"},
    {"w.getBlock(box)", "expected self to be Widget (method call with '.' instead of ':'?)"},
    {"ui.CreateScrollingWidget(nil, 'vertical').setScroll(5)",
     "expected self to be ScrollingWidget (method call with '.' instead of ':'?)"},
    {"t.setPlainText('x')",
     "expected self to be TextWidget (method call with '.' instead of ':'?)"},
    {"t.setPlainText(w, 'x')",
     "expected self to be TextWidget (method call with '.' instead of ':'?)"},
    {"ui.CreateSymbolAlignWidget(nil).getSymbol()",
     "expected self to be SymbolAlignWidget (method call with '.' instead of ':'?)"},
    {"ui.CreateSymbolFitWidget(nil).setSymbolBounds(0, 0, 1, 1)",
     "expected self to be SymbolFitWidget (method call with '.' instead of ':'?)"},
    {"ui.CreateShadowOverlayWidget(nil).setCutObject(box)",
     "expected self to be ShadowOverlayWidget (method call with '.' instead of ':'?)"},
    // The controller types: nil is the self error, another class a type mismatch.
    {"button.dispose()", "expected self to be UIController (method call with '.' instead of ':'?)"},
    {"button.dispose(w)", "expected value of type UIController but got kestrel::Widget"},
    {"button.dispose(5)", "expected value of type UIController but got number"},
    {"observer.invoke()",
     "expected self to be ObserverController (method call with '.' instead of ':'?)"},
    {"observer.invoke(button)", "expected value of type ObserverController but got UIController"},
    {"slider.toggle(nil, true)",
     "expected self to be LuaSliderController (method call with '.' instead of ':'?)"},
    {"slider.swap(button)", "expected value of type LuaSliderController but got UIController"},
    {"slider.swap(observer)",
     "expected value of type LuaSliderController but got ObserverController"},
    {"observer:dispose() slider:dispose() button:dispose() button:dispose()", "no error"},
    // Text styles and text variables.
    {"ui.CreateTextWidget(nil, nil)", "expected TextStyle as second parameter"},
    {"ui.CreateTextWidget(nil)", "expected TextStyle as second parameter"},
    {"ui.CreateTextWidget(nil, 5)", "expected value of type kestrel::TextStyle but got number"},
    {"t:setStyle(nil)", "expected TextStyle"},
    {"t:setStyle(box)", "expected value of type kestrel::TextStyle but got kestrel::DisplayObject"},
    {"ui.CreateTextWidget(nil, style, 'greet', 5)", "not a table"},
    {"ui.CreateTextWidget(nil, style, '', 5)", "no error"},
    {"t:setText('greet', 'x')", "not a table"},
    // Blocks.
    {"ui.CreateWidget(5)", "expected value of type ILayoutBlock but got number"},
    {"ui.CreateClipWidget({})", "expected value of type ILayoutBlock but got table"},
    {"w:assignBlock(nil, 5)", "parameter 2 must be a LayoutBlock"},
    {"w:assignBlock(5)", "parameter 2 must be a LayoutBlock"},
    {"w:assignBlock(box)", "parameter 2 must be a LayoutBlock"},
    {"w:assignBlock() w:assignBlock(nil, nil) w:assignBlock(s)", "no error"},
    // Scrolling directions, read after both blocks.
    {"ui.CreateScrollingWidget(nil, 'diagonal')", "invalid scrolling direction"},
    {"ui.CreateScrollingWidget(nil)", "invalid scrolling direction"},
    {"ui.CreateScrollingWidget(nil, 2)", "invalid scrolling direction"},
    {"ui.CreateScrollingWidget(nil, 'sideways', 5)",
     "expected value of type ILayoutBlock but got number"},
    {"ui.CreateScrollingWidget(nil, 'horizontal') ui.CreateScrollingWidget(nil, 'both')",
     "no error"},
    // Animations.
    {"w:runFX(nil)", "expected fx"},
    {"w:runFX()", "expected fx"},
    {"w:runFX(5)", "expected value of type kestrel::FX but got number"},
    // Symbols.
    {"ui.CreateSymbolFillWidget(nil, box)",
     "expected value of type kestrel::ResizableObject but got kestrel::DisplayObject"},
    {"ui.CreateSymbolFillWidget(nil, nil) ui.CreateSymbolAlignWidget(nil, nil, 0.5, 1)",
     "no error"},
    // The controllers' required display objects.
    {"ui.CreateButtonController(nil, {})", "expected DisplayObject as argument 1"},
    {"ui.CreateDragController(nil, {})", "expected DisplayObject as argument 1"},
    {"ui.CreateMoveController(nil, {})", "expected DisplayObject as argument 1"},
    {"ui.CreateSwipeController(nil, {})", "expected DisplayObject as argument 1"},
    {"ui.CreateTouchController(nil, function() end)", "expected DisplayObject as argument 1"},
    {"ui.CreateUpdateController(nil, function() end)", "expected DisplayObject as argument 1"},
    {"ui.CreateSlideController(nil, box, 0, 1, {}, false)", "expected DisplayObject as argument 1"},
    {"ui.CreateSlideController(box, nil, 0, 1, {}, false)", "expected DisplayObject as argument 2"},
    {"local gone = display.CreateSprite() gone:dispose() ui.CreateTouchController(gone, print)",
     "attempt to use a disposed DisplayObject"},
    // A clip widget and a symbol fill widget answer the Widget methods only.
    {"local c = ui.CreateClipWidget(nil) assert(c.getSymbol == nil and c.getRootBlock ~= nil)",
     "no error"},
    {"local f = ui.CreateSymbolFillWidget(nil) assert(f.getSymbol == nil and f.setSymbol == nil)",
     "no error"},
    {"local f = ui.CreateSymbolFitWidget(nil) assert(f.getSymbol ~= nil and f.runFX ~= nil)",
     "no error"},
};

// The rows also lean on this fixture's SetUp, which provides ui, rx, s and style and registers the
// text 'greet' used for the text variable rows.
class LuaAdaptiveUIErrorsTest : public AdaptiveUILuaTest {};

TEST_F(LuaAdaptiveUIErrorsTest, EveryRefusalReadsExactly) {
    // Rows that call assert use the same comparison: if a method is unexpectedly present or
    // absent, the assertion's message replaces "no error" and the row fails.
    for (const ErrorCase& c : Cases)
        EXPECT_EQ(errorOf(std::string(Objects) + c.statements), c.expected) << c.statements;
}

// The widget types build on the display object's, which only "core.display" registers.
TEST(LuaAdaptiveUILoadTest, LoadingBeforeTheDisplayModuleFails) {
    // A plain TEST with its own host and context is needed, because the fixture's SetUp has
    // already loaded this module successfully.
    platform::HeadlessHost host;
    displaytest::MemoryContext context;
    // The container has to exist before the context is initialized, since its address is handed
    // over in the next call.
    ISceneContainer& container = context.createSceneContainer(host.stage(), 0, false);
    context.initialize(&container);
    // This is the first module the test requires, so the display object type that the widgets
    // extend is still unregistered.
    const std::string error = luatest::ErrorOf(*context.mainLua(), "require('core.adaptive.ui')");
    // Only the part naming the missing type is searched for, so any text around it may change. The
    // full message is printed if the search fails.
    EXPECT_NE(error.find("invalid type 'kestrel::DisplayObject'"), std::string::npos) << error;
    context.reset();
    // Async is a single instance shared by the whole test program, so state left in it would reach
    // later tests. The context is reset first, so anything its teardown leaves there is covered
    // too.
    Async::Instance().resetForTesting();
}

}  // namespace
}  // namespace kestrel::adaptivetest
