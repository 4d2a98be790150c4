/*
 * Runs Lua snippets against the ui module and checks the widgets and controllers they make.
 * Snippets in a test share Lua globals, so a later one works on what an earlier one left, and
 * results are read back through eval and text or by casting a global's node to its C++ widget.
 * Touches take a separate path: the fixture's input controller feeds them to the scene, and queued
 * Async work has to be processed before controller counts are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "adaptive/ui/ScrollingWidget.h"
#include "adaptive/ui/TextWidget.h"
#include "display/events/UserInputController.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "shell/adaptive/AdaptiveUILuaTestSupport.h"

namespace kestrel::adaptivetest {
namespace {

class LuaAdaptiveUITest : public AdaptiveUILuaTest {
protected:
    void SetUp() override {
        AdaptiveUILuaTest::SetUp();
        // The controller takes a pointer to the scene, so the base fixture has to be set up first.
        input = std::make_unique<UserInputController>(&scene());
        // The same size is passed twice, so the positions given to tap can be read as scene
        // coordinates: (50, 50) is the middle of a 100 by 100 box at the origin.
        input->resize(scene().width(), scene().height(), scene().width(), scene().height());
        finger = input->beginInput();
    }
    void TearDown() override {
        // Input is reset while the scene it points to still exists; the base TearDown comes after.
        input->reset();
        AdaptiveUILuaTest::TearDown();
    }
    void frame() { DisplayObjectUpdateList::Update(&scene(), 1.0 / 60); }
    // The finger is moved before it goes down, so the touch starts at the given point. Press and
    // release are processed separately, and the Async queue is run last so that work deferred by a
    // callback is done when tap returns.
    void tap(double x, double y) {
        input->moveTouch(finger, x, y);
        input->beginTouch(finger);
        input->process();
        input->endTouch(finger);
        input->process();
        Async::Instance().process();
    }

    std::unique_ptr<UserInputController> input;
    int32_t finger = -1;
};

// A player's or a server's text in a variable shows as written; the template's markup stays.
TEST_F(LuaAdaptiveUITest, TextVariablesShowAsWrittenAndTheTemplateKeepsItsMarkup) {
    // The order of the rows matters: from the fifth on they change the widget that the fourth one
    // made. A variable the template names but the call leaves out shows as its name between
    // question marks, as in "Hi ?name?!".
    const struct {
        const char* statements;
        const char* shown;
    } cases[] = {
        {"t = ui.CreateTextWidget(nil, style, 'greet', {name = '<b>x</b> &amp;'})",
         "Hi <b>x</b> &amp;!"},
        {"t = ui.CreateTextWidget(nil, style, 'greet', {name = 'Ann'})", "Hi Ann!"},
        {"t = ui.CreateTextWidget(nil, style)", ""},
        {"t = ui.CreateTextWidget(nil, style, '')", ""},
        {"t:setText('greet', {name = '<font size=\"90\">'})", "Hi <font size=\"90\">!"},
        {"t:setText({text = 'greet', name = '<i>'})", "Hi <i>!"},
        {"t:setText('count', {n = 3})", "3 taps"},
        {"t:setText('greet')", "Hi ?name?!"},
        {"t:setHTMLText('<b>bold</b>')", "bold"},
        {"t:setPlainText('<b>plain</b>')", "<b>plain</b>"},
        {"t:setPlainText(nil)", ""},
    };
    for (const auto& c : cases) {
        run(c.statements);
        EXPECT_EQ(text("t:getTextField():getText()"), c.shown) << c.statements;
    }
    run("t = ui.CreateTextWidget(nil, style, 'greet', {name = '<i>x</i>'})");
    auto* widget = dynamic_cast<TextWidget*>(node("t"));
    ASSERT_TRUE(widget);
    // The shown text alone can't tell escaped markup from real markup, so the HTML is searched
    // too: the variable's <i> must not be there as a tag, while the template's own <b> must be.
    const std::string markup = widget->text().getHTMLText();
    EXPECT_EQ(markup.find("<i>"), std::string::npos) << markup;
    EXPECT_NE(markup.find("<b>"), std::string::npos) << "the template's markup stays: " << markup;
}

TEST_F(LuaAdaptiveUITest, BlocksAreAssignedReadAndUnassigned) {
    run("w = ui.CreateWidget(nil)");
    EXPECT_TRUE(eval("return w:getBlock() == nil").asBool());
    run("w:assignBlock(s:pad(10))");
    EXPECT_EQ(eval("return w:getBlock().left:render()"), Value(10));
    // The root block is separate from the assigned one: padding by 10 moves the assigned block's
    // left edge to 10 and leaves the root's at 0.
    EXPECT_EQ(eval("return w:getRootBlock().left:render()"), Value(0));
    run("w:assignBlock()");
    EXPECT_TRUE(eval("return w:getBlock() == nil").asBool());
    // A constructor's block is assigned before the widget comes back.
    EXPECT_EQ(eval("return ui.CreateClipWidget(s:pad(4)):getBlock().top:render()"), Value(4));
}

TEST_F(LuaAdaptiveUITest, EachWidgetKindCarriesItsTypeOrTheWidgetType) {
    const struct {
        const char* made;
        const char* method;
    } kinds[] = {
        {"ui.CreateWidget(nil)", "runFX"},
        {"ui.CreateClipWidget(nil)", "resetFX"},
        {"ui.CreateInvisibleOverlayWidget(nil)", "getRootBlock"},
        {"ui.CreateShadowOverlayWidget(nil)", "setCutObject"},
        {"ui.CreateSymbolAlignWidget(nil, display.CreateSprite(), 0, 0)", "getSymbol"},
        {"ui.CreateSymbolFitWidget(nil, nil, 0, 0)", "setSymbolBounds"},
        {"ui.CreateTextWidget(nil, style)", "getTextBounds"},
        {"ui.CreateScrollingWidget(nil, 'vertical')", "breakScrolling"},
    };
    for (const auto& k : kinds) {
        // The local keeps one row's widget out of the next row's chunk. The row's own method is
        // looked up together with appendChild, which all the kinds must have.
        const std::string made = std::string("local x = ") + k.made;
        EXPECT_TRUE(
            eval(made + " return x." + k.method + " ~= nil and x.appendChild ~= nil").asBool())
            << k.made;
    }
    run("a = ui.CreateSymbolAlignWidget(nil, display.CreateSprite(), 0, 0) b = "
        "display.CreateSprite()"
        " a:setSymbol(b)");
    EXPECT_TRUE(eval("return a:getSymbol() == b").asBool());
    run("a:setSymbol(5)");
    EXPECT_TRUE(eval("return a:getSymbol() == nil").asBool()) << "a value of another kind is none";
}

TEST_F(LuaAdaptiveUITest, TextBoundsLeaveTheTextFieldAsItWas) {
    run("t = ui.CreateTextWidget(s, style, 'count', {n = 12})");
    frame();
    auto* widget = dynamic_cast<TextWidget*>(node("t"));
    ASSERT_TRUE(widget);
    const double width = widget->text().width(), height = widget->text().height();
    // The call returns several values; the braces gather them into one Lua table, which arrives
    // here as an array of four.
    Value bounds = eval("return {t:getTextBounds(40, 400)}");
    ASSERT_TRUE(bounds.isArray());
    ASSERT_EQ(bounds.asArray()->size(), 4u);
    EXPECT_LT((*bounds.asArray())[0].asNumber(), (*bounds.asArray())[2].asNumber());
    // Measuring at 40 by 400 must not leave that size on the field, so the sizes are compared
    // exactly with those read before the call.
    EXPECT_EQ(widget->text().width(), width);
    EXPECT_EQ(widget->text().height(), height);
}

TEST_F(LuaAdaptiveUITest, ScrollingWidgetsPublishTheirWindow) {
    // The window is 100 high over content 1000 high, so a scroll of 250 publishes a window from
    // 250 to 250 + 100 = 350.
    run("list = ui.CreateScrollingWidget(s:slice('top', 100), 'vertical', s:slice('top', 1000))"
        " scene = display.GetScene() scene:appendChild(list)");
    frame();
    run("list:setScroll(250)");
    EXPECT_EQ(eval("return list:getScrollBegin():render()"), Value(250));
    EXPECT_EQ(eval("return list:getScrollEnd():render()"), Value(350));
    auto* widget = dynamic_cast<ScrollingWidget*>(node("list"));
    ASSERT_TRUE(widget);
    EXPECT_EQ(eval("return list:getContent() ~= nil").asBool(), true);
    EXPECT_EQ(widget->flags(), ScrollingWidget::SCROLL_VERTICAL);
    run("list:setContentAlign(0.5) list:breakScrolling() list:scrollTo(0)"
        " list:setScrollCallback({})");
}

TEST_F(LuaAdaptiveUITest, AnimationsRunOnTheWidgetAndResetFinishesThem) {
    run("fx = require('core.fx') w = ui.CreateWidget(nil) done = 0"
        " h = w:runFX(fx.wait(10)) h:onCompletion(function() done = done + 1 end)");
    EXPECT_EQ(eval("return done"), Value(0));
    // No frame or Async step runs between the two checks, so the completion handler must be called
    // within resetFX itself, long before the wait could end.
    run("w:resetFX()");
    EXPECT_EQ(eval("return done"), Value(1));
}

// A script may drop the handle of a button: the module keeps the controller until it is
// disposed or its hitbox is.
TEST_F(LuaAdaptiveUITest, ControllersLiveUntilDisposedOrTheirHitboxGoes) {
    // The controller's handle is not stored. Two full collections are run because Lua frees an
    // object with a finalizer only in the cycle after the one that finalizes it.
    run("scene = display.GetScene() fired = 0"
        " box = display.CreateInvisibleRect(100, 100) scene:appendChild(box)"
        " ui.CreateButtonController(box, {fire = function() fired = fired + 1 end})"
        " collectgarbage() collectgarbage()");
    EXPECT_EQ(uiModule().liveControllers(), 1u);
    tap(50, 50);
    EXPECT_EQ(eval("return fired"), Value(1));
    // A second controller on the same box is disposed by hand; the count returns to 1, which is
    // the button's controller.
    run("c = ui.CreateTouchController(box, function() end) c:dispose()");
    Async::Instance().process();
    EXPECT_EQ(uiModule().liveControllers(), 1u);
    run("box:dispose()");
    Async::Instance().process();
    EXPECT_EQ(uiModule().liveControllers(), 0u);
}

TEST_F(LuaAdaptiveUITest, AControllerDisposedInItsOwnCallbackFinishesTheCall) {
    // The local is declared before the assignment so that the callback captures it; in a single
    // "local c = ..." statement, c inside the function would be a global.
    run("scene = display.GetScene() fired = 0 box = display.CreateInvisibleRect(100, 100)"
        " scene:appendChild(box)"
        " local c c = ui.CreateButtonController(box, {"
        "   fire = function() fired = fired + 1 c:dispose() c = nil collectgarbage() end})");
    tap(50, 50);
    // The second tap finds no controller, so the count of calls stays at 1.
    tap(50, 50);
    EXPECT_EQ(eval("return fired"), Value(1));
    EXPECT_EQ(uiModule().liveControllers(), 0u);
}

TEST_F(LuaAdaptiveUITest, ControllerCallbacksReceiveDisplayEvents) {
    run("scene = display.GetScene() box = display.CreateInvisibleRect(100, 100)"
        " scene:appendChild(box) seen = nil"
        " drag = ui.CreateDragController(box, {on_begin = function(e) seen = e:getTouchID() end})");
    // The touch is stepped by hand instead of through tap, because the drag's begin callback is
    // checked while the finger is still down.
    input->moveTouch(finger, 50, 50);
    input->beginTouch(finger);
    input->process();
    EXPECT_EQ(eval("return seen"), Value(finger));
    input->endTouch(finger);
    input->process();
}

TEST_F(LuaAdaptiveUITest, SliderTogglesAndSwapsAndObserversRunAgainOnInvoke) {
    // The slider starts on and reports it, toggle(false) reports off and swap turns it on again,
    // which gives the three recorded states.
    run("box = display.CreateInvisibleRect(100, 20) pin = display.CreateSprite() "
        "box:appendChild(pin)"
        " states = {} slider = ui.CreateSlideController(box, pin, 0, 80, {"
        "   set_value = function(v) states[#states + 1] = v end}, true)"
        " slider:toggle(false) slider:swap()");
    EXPECT_EQ(text("table.concat(states, ',')"), "on,off,on");
    // Creating the observer already runs its function once, so one invoke makes two runs; after
    // dispose, invoke adds none.
    run("runs = 0 o = rx.CreateObserver(function() runs = runs + 1 end) o:invoke()");
    EXPECT_EQ(eval("return runs"), Value(2));
    run("o:dispose() o:invoke()");
    EXPECT_EQ(eval("return runs"), Value(2));
}

}  // namespace
}  // namespace kestrel::adaptivetest
