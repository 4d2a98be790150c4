// End to end on llvmpipe: a native screen of 30 buttons in a vertical scrolling list, laid out
// by blocks derived from the screen block, dragged by a scripted finger and turned from
// 1280 x 720 to 720 x 1280 under the finger. Each frame's button rectangles are compared with
// tests/tools/scroll_list_golden.py before its pixels are compared with the frames drawn once
// and checked in (rendered/scroll-list-*).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/FixedBlock.h"
#include "adaptive/layout/PadBlock.h"
#include "adaptive/layout/ScreenBlock.h"
#include "adaptive/layout/SliceBlock.h"
#include "adaptive/ui/ClipWidget.h"
#include "adaptive/ui/ScrollingWidget.h"
#include "adaptive/ui/SymbolFillWidget.h"
#include "adaptive/ui/controllers/LuaButtonController.h"
#include "adaptive/ui/scroll/ScrollListGolden.h"
#include "display/egl/GpuRig.h"
#include "display/events/UserInputController.h"
#include "display/scene/Scene.h"
#include "display/shape/RoundRect.h"
#include "display/support/GoldenImage.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "lua/LuaReference.h"
#include "lua/LuaTestSupport.h"

namespace kestrel {
namespace {

namespace golden = scrolllistgolden;

constexpr double DT = 1.0 / 60;
constexpr uint32_t Palette[] = {0xE04040, 0x40C040, 0x4060E0, 0xE0C020, 0xC040C0};

RXValuePtr Units(double value) {
    return std::make_shared<RXConstant>(value);
}

class ScrollListGpu : public testsupport::GpuRig {
protected:
    // The rig is square because the screen is turned during the test: 1280 covers the longer side
    // in both positions.
    ScrollListGpu() : GpuRig(1280, 1280) {}

    // Blocks are built from the outside in, since a block takes the one it is cut from: screen,
    // window inset by 40, list, content, then three blocks for a button. The Lua table fired has
    // to exist before a button writes to it.
    void SetUp() override {
        GpuRig::SetUp();
        lua.openLibs();
        luatest::Eval(lua, "fired = {}");
        screen = std::make_shared<ScreenBlock>(screenNode.get(), [] { return 1.0; });
        auto window =
            std::make_shared<PadBlock>(screen, Units(40), Units(40), Units(40), Units(40));
        clip = DisplayObject::Make<ClipWidget>();
        screenNode->appendChild(clip.get());
        clip->assignBlock(window);
        list = DisplayObject::Make<ScrollingWidget>(ScrollingWidget::SCROLL_VERTICAL);
        clip->appendChild(list.get());
        list->assignBlock(clip->getRootBlock());
        auto content = std::make_shared<FixedBlock>(list->content());
        // The content height is set by hand at 100 units a button, so 30 buttons give 3000. The
        // scroll range follows from it and the window height.
        content->setBottom(100 * golden::Buttons);
        list->assignContentBlock(content);
        for (int i = 0; i < golden::Buttons; ++i) {
            // Button i ends at 100 * i + 90 and is 80 tall, so it starts at 100 * i + 10 and
            // leaves 20 to its neighbour. Button 5 covers 510 to 590 in the content, which is 550
            // to 630 on the screen at rest.
            auto strip = std::make_shared<SliceBlock>(list->getRootBlock(), SliceBlock::Cut,
                                                      BlockSide::Top, Units(100 * i + 90));
            auto cut =
                std::make_shared<SliceBlock>(strip, SliceBlock::Cut, BlockSide::Bottom, Units(80));
            auto padded = std::make_shared<PadBlock>(cut, Units(20), Units(0), Units(20), Units(0));
            auto shape = DisplayObject::Make<RoundRect>(1, 1, Palette[i % 5]);
            auto button = DisplayObject::Make<SymbolFillWidget>(shape.get());
            list->content()->appendChild(button.get());
            button->assignBlock(padded);
            // The call leaves the returned table on the stack for toReference, and the pop
            // afterwards keeps the stack level from one button to the next.
            lua.loadNamedString("=button", "return {fire = function() fired[#fired + 1] = " +
                                               std::to_string(i) + " end}");
            lua.call(0, 1);
            controllers.push_back(
                std::make_unique<LuaButtonController>(button.get(), lua.toReference(-1)));
            lua.pop();
            buttons.push_back(button);
        }
        input.resize(1280, 720, 1280, 720);
        finger = input.beginInput();
    }
    // The controllers were made with raw pointers to the buttons, so they are disposed of before
    // the screen, and both before the rig goes down.
    void TearDown() override {
        for (auto& c : controllers)
            c->dispose();
        screenNode->dispose();
        GpuRig::TearDown();
    }

    void frame() { DisplayObjectUpdateList::Update(screenNode.get(), DT); }
    // The position is set before the press or release, so a press lands at its own coordinates.
    // "d" presses, "u" lifts and another letter just moves. One call costs one frame.
    void touch(const char* op, double x, double y) {
        input.moveTouch(finger, x, y);
        if (op[0] == 'd')
            input.beginTouch(finger);
        else if (op[0] == 'u')
            input.endTouch(finger);
        input.process();
        frame();
    }
    // Scene and input are resized together so that touch coordinates keep matching the layout. No
    // touch is sent, so the finger stays down.
    void turn(double width, double height) {
        screenNode->resize(width, height);
        input.resize(width, height, width, height);
        frame();
    }
    // Each button's widget rectangle in scene pixels against the computed frame, then the
    // drawing against the rendered one.
    void expectFrame(const golden::Rect (&rects)[golden::Buttons], const std::string& name) {
        // A wrong rectangle ends the function here, before anything is drawn, so a layout error is
        // not reported as a picture mismatch too.
        for (int i = 0; i < golden::Buttons; ++i) {
            SymbolFillWidget& b = *buttons[static_cast<size_t>(i)];
            Point2D topLeft(0, 0), bottomRight(b.width(), b.height());
            b.localToGlobal(topLeft);
            b.localToGlobal(bottomRight);
            ASSERT_NEAR(topLeft.x, rects[i].left, 1e-9) << name << " button " << i;
            ASSERT_NEAR(topLeft.y, rects[i].top, 1e-9) << name << " button " << i;
            ASSERT_NEAR(bottomRight.x, rects[i].right, 1e-9) << name << " button " << i;
            ASSERT_NEAR(bottomRight.y, rects[i].bottom, 1e-9) << name << " button " << i;
        }
        scene([&](Render2D& r) { r.render(screenNode.get()); });
        EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/scroll-list-" + name));
    }
    // Reading also empties the table, so a later call reports just the presses since this one. The
    // buttons look fired up as a global and so write to the new table.
    std::string fired() {
        return luatest::Eval(lua, "local s = table.concat(fired, ',') fired = {} return s")
            .asString();
    }

    LuaContext lua{"application"};
    // Must stay above input, whose initializer takes its pointer.
    SceneRef screenNode = DisplayObject::Make<Scene>(nullptr, 1280.0, 720.0);
    std::shared_ptr<ScreenBlock> screen;
    DisplayRef<ClipWidget> clip;
    DisplayRef<ScrollingWidget> list;
    std::vector<DisplayRef<SymbolFillWidget>> buttons;
    std::vector<std::unique_ptr<LuaButtonController>> controllers;
    UserInputController input{screenNode.get()};
    int32_t finger = -1;
};

TEST_F(ScrollListGpu, DraggedAndTurnedUnderTheFinger) {
    frame();
    expectFrame(golden::AtRest, "rest");
    // Pressed on button 5; the move past 20 units starts the scroll, which applies the
    // movement from 590 on: 290 units in all.
    for (double y : {600.0, 590.0, 570.0, 470.0, 370.0, 300.0})
        touch(y == 600 ? "d" : "m", 640, y);
    EXPECT_EQ(list->scroller().getOffset(), 290);
    expectFrame(golden::Dragged, "dragged");
    // The turned window is 1280 - 2 * 40 = 1200 high, so the largest offset becomes 3000 - 1200 =
    // 1800. The offset of 290 is within it and has to survive the turn.
    turn(720, 1280);
    EXPECT_EQ(list->scroller().getOffset(), 290);
    EXPECT_EQ(list->scroller().maxOffset(), 1800);
    expectFrame(golden::Turned, "turned");
    touch("u", 360, 300);
    EXPECT_EQ(fired(), "") << "the dragged button does not fire";
    for (int i = 0; i < 180; ++i)
        frame();
    EXPECT_GE(list->scroller().getOffset(), 0);
    EXPECT_LE(list->scroller().getOffset(), 1800);
    scene([&](Render2D& r) { r.render(screenNode.get()); });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/scroll-list-coasted"));
    // A tap fires the button under it: the middle of the first button below y = 400.
    const double offset = list->scroller().getOffset();
    // The division truncates to the row at y = 400 and the 1 moves on to the next. With an offset
    // of 290, 650 / 100 gives 6, so button 7 is tapped at 40 + 700 + 50 - 290 = 500.
    const int expected = static_cast<int>((400 - 40 + offset) / 100) + 1;
    const double y = 40 + 100 * expected + 50 - offset;
    touch("d", 360, y);
    touch("u", 360, y);
    EXPECT_EQ(fired(), std::to_string(expected));
}

}  // namespace
}  // namespace kestrel
