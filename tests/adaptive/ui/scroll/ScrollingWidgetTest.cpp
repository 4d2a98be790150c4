// The scrolling widget on a headless scene: its bounds and published window, scripted fingers
// against the threshold, the delay and the claims of the controls inside, the wheel, its Lua
// observer, and sizes left stale by a failed change.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/rx/DynamicValue.h"
#include "adaptive/ui/LuaScrollCallback.h"
#include "adaptive/ui/ScrollingWidget.h"
#include "adaptive/ui/controllers/ControllerRig.h"
#include "adaptive/ui/controllers/LuaButtonController.h"
#include "adaptive/ui/controllers/LuaMoveController.h"
#include "adaptive/ui/controllers/LuaSliderController.h"
#include "display/events/MouseWheelEvent.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using controllerrig::Rig;

constexpr double DT = 1.0 / 60;

// DisplayObject::Make has to reach the protected constructor, which is what the friend declaration
// allows.
class TestScrollingWidget : public ScrollingWidget {
protected:
    explicit TestScrollingWidget(int32_t flags) : ScrollingWidget(flags) {}
    friend class DisplayObject;
};

// Takes edges and not sizes: a block 100 high that starts at 50 has bottom 150. The coordinates
// are those of `rcs`.
std::shared_ptr<FixedBlock> Block(DisplayObject* rcs, double left, double top, double right,
                                  double bottom) {
    auto b = std::make_shared<FixedBlock>(rcs);
    b->setLeft(left);
    b->setTop(top);
    b->setRight(right);
    b->setBottom(bottom);
    return b;
}

// Reads a published reactive value as a plain number for comparison.
double Number(const RXValuePtr& value) {
    return DynamicValue::ToNumber(value->getValue());
}

// A list over (0, 0)-(400, 800) of the scene whose content is `length` long along its axis.
struct List {
    // Held by reference, so the rig has to outlive the list.
    Rig& rig;
    DisplayRef<TestScrollingWidget> widget;
    std::shared_ptr<FixedBlock> window;
    std::shared_ptr<FixedBlock> contentBlock;

    List(Rig& r, double length, int32_t flags = ScrollingWidget::SCROLL_VERTICAL,
         DisplayObject* parent = nullptr, double x = 0, double y = 0, double w = 400,
         double h = 800)
        : rig(r) {
        widget = DisplayObject::Make<TestScrollingWidget>(flags);
        (parent ? parent : rig.root.get())->appendChild(widget.get());
        // The window is placed in the parent's coordinates, while the content block below is
        // placed in those of the widget's content node, which moves with the scroll.
        window = Block(parent ? parent : rig.root.get(), x, y, x + w, y + h);
        widget->assignBlock(window);
        // With both flags set this is true as well, so the long side lies along x, the axis that
        // the one scroller then moves.
        const bool horizontal = (flags & ScrollingWidget::SCROLL_HORIZONTAL) != 0;
        contentBlock =
            Block(widget->content(), 0, 0, horizontal ? length : w, horizontal ? h : length);
        widget->assignContentBlock(contentBlock);
        // One frame passes before a test touches the list.
        rig.run("f " + std::to_string(DT));
    }
    double offset() { return widget->scroller().getOffset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rig.run("f " + std::to_string(DT));
    }
};

TEST(ScrollingWidgetTest, BoundsWindowAndContentShift) {
    Rig rig;
    List list(rig, 3000);
    Scroller& s = list.widget->scroller();
    EXPECT_EQ(s.minOffset(), 0);
    // 3000 of content less 800 of window.
    EXPECT_EQ(s.maxOffset(), 2200);
    EXPECT_EQ(Number(list.widget->getScrollEnd()), 800);
    list.widget->scrollTo(5000);
    list.frames(80);
    EXPECT_EQ(list.offset(), 2200);
    // The content node moves against the offset: scrolled on by 2200, it lies at -2200.
    EXPECT_EQ(list.widget->content()->transform().y(), -2200);
    EXPECT_EQ(Number(list.widget->getScrollBegin()), 2200);
    EXPECT_EQ(Number(list.widget->getScrollEnd()), 3000);
    // setScroll takes effect without a frame: the offset and the published window are read right
    // after it.
    list.widget->setScroll(-50);
    EXPECT_EQ(list.offset(), 0);
    EXPECT_EQ(Number(list.widget->getScrollBegin()), 0);
    // Resizing the window or the content moves the bounds at once.
    list.window->setBottom(1000);
    // The content keeps its 3000 units, of which the window now shows 1000.
    EXPECT_EQ(s.maxOffset(), 2000);
    list.contentBlock->setBottom(5000);
    EXPECT_EQ(s.maxOffset(), 4000);
}

TEST(ScrollingWidgetTest, ShortContentRestsAtItsAlignmentAndComesBackAfterADrag) {
    // 200 units of content leave 600 of the 800 free: alignment 0.5 puts half of that before the
    // content (offset -300) and 1 puts all of it there (-600).
    const struct {
        double align;
        double offset;
    } cases[] = {{0, 0}, {0.5, -300}, {1, -600}};
    for (const auto& c : cases) {
        Rig rig;
        List list(rig, 200);
        list.widget->setContentAlign(c.align);
        // 0 is not a valid offset for alignments 0.5 and 1; the bounds turn it into the one place
        // where short content rests.
        list.widget->setScroll(0);
        EXPECT_EQ(list.offset(), c.offset) << c.align;
        // The first move of 50 units starts the scroll and the second is applied, counted from the
        // press at 400. Pulling down lowers the offset, so the band shows below the resting place.
        rig.run("d 0 200 400 ; m 0 200 450 ; m 0 200 550 ; f 0.016");
        // Pulled 150 units (from the press on) in a container of 800: 100 units of band.
        EXPECT_NEAR(list.offset(), c.offset - 100, 1e-9) << c.align;
        rig.run("u 0");
        list.frames(120);
        EXPECT_EQ(list.offset(), c.offset) << c.align;
    }
}

// A button inside the content at (0, 100)-(400, 200).
struct ListWithButton {
    Rig rig;
    List list{rig, 3000};
    DisplayObjectRef button = rig.box("button", 0, 100, 400, 100, list.widget->content());
    LuaButtonController ctl{button.get(), rig.recorder()};
    // Throws away the "normal" that the button controller reports on creation.
    ListWithButton() { rig.calls(); }
};

TEST(ScrollingWidgetTest, ButtonKeepsThePressBelowTheThresholdAndLosesItAt20Units) {
    // Two ways lead to a scroll: 20 units of movement, or any movement once the finger has been
    // down for 0.5 s. In the last case two frames of 0.25 s add up to exactly 0.5, and 1 unit is
    // then enough. When the list takes the press the button ends at "normal" without "fire".
    const struct {
        const char* name;
        const char* script;
        const char* transcript;
        bool scrolled;
    } cases[] = {
        {"19 units within 0.4 s", "d 0 200 150 ; f 0.1 ; m 0 200 131 ; f 0.1 ; u 0",
         "hover,active,hover,fire", false},
        {"20 units", "d 0 200 150 ; f 0.1 ; m 0 200 130 ; m 0 200 120 ; f 0.1 ; u 0",
         "hover,active,normal", true},
        {"held 0.5 s, then 1 unit",
         "d 0 200 150 ; f 0.25 ; f 0.25 ; m 0 200 149 ; m 0 200 140 ; f 0.1 ; u 0",
         "hover,active,normal", true},
    };
    for (const auto& c : cases) {
        ListWithButton s;
        s.rig.run(c.script);
        EXPECT_EQ(s.rig.calls(), c.transcript) << c.name;
        EXPECT_EQ(s.list.offset() > 0, c.scrolled) << c.name;
        // The list switches its children's hit-testing off while it scrolls, so it must be on
        // again after the release, or the buttons inside would stay dead.
        EXPECT_TRUE(s.list.widget->hitChildren()) << c.name;
        EXPECT_EQ(s.list.widget->listenedRoot(), nullptr) << c.name;
    }
}

TEST(ScrollingWidgetTest, MovementFromTheStartOnIsApplied) {
    Rig rig;
    List list(rig, 3000);
    // The move to 490 is 10 units and starts nothing. The one to 470 is 30 from the press and
    // starts the scroll, but does not move the content yet.
    rig.run("d 0 200 500 ; m 0 200 490 ; m 0 200 470 ; f 0.016");
    EXPECT_TRUE(list.widget->scrollStarted());
    EXPECT_EQ(list.offset(), 0) << "the move that starts the scroll is applied with the next";
    rig.run("m 0 200 450 ; f 0.016");
    EXPECT_EQ(list.offset(), 40) << "from the latest position before the start: 490 to 450";
    // Both fingers move up by 20, so the average adds 20 to the 40 before; a sum would have added
    // 40.
    rig.run("d 1 300 450 ; m 0 200 430 ; m 1 300 430 ; f 0.016");
    EXPECT_EQ(list.offset(), 60) << "two fingers move the content by their average";
}

TEST(ScrollingWidgetTest, BothAxesMoveTheOneScrollerAlongX) {
    // With one flag the other axis is ignored: 300 to 250 along x gives 50 despite the 40 along y.
    // With both flags the two movements are added: 50 to the left and 40 down give 50 - 40 = 10. A
    // purely vertical drag of 50 then still shifts the content along x.
    const struct {
        int32_t flags;
        const char* script;
        double offset;
        double shiftX;
    } cases[] = {
        {ScrollingWidget::SCROLL_HORIZONTAL, "d 0 300 100 ; m 0 270 100 ; m 0 250 140 ; f 0.016",
         50, -50},
        {ScrollingWidget::SCROLL_HORIZONTAL | ScrollingWidget::SCROLL_VERTICAL,
         "d 0 300 100 ; m 0 270 100 ; m 0 250 140 ; f 0.016", 10, -10},
        {ScrollingWidget::SCROLL_HORIZONTAL | ScrollingWidget::SCROLL_VERTICAL,
         "d 0 300 300 ; m 0 300 270 ; m 0 300 250 ; f 0.016", 50, -50},
    };
    for (const auto& c : cases) {
        Rig rig;
        List list(rig, 3000, c.flags, nullptr, 0, 0, 800, 400);
        rig.run(c.script);
        EXPECT_EQ(list.offset(), c.offset) << c.flags << " " << c.script;
        EXPECT_EQ(list.widget->content()->transform().x(), c.shiftX) << c.flags;
        EXPECT_EQ(list.widget->content()->transform().y(), 0) << c.flags;
    }
}

TEST(ScrollingWidgetTest, ClaimedPressesNeverScrollIt) {
    // The slider and the move controller claim the press for both axes, the inner horizontal list
    // for x alone.
    enum Kind { Slider, Move, InnerHorizontal };
    for (Kind kind : {Slider, Move, InnerHorizontal}) {
        Rig rig;
        List outer(rig, 3000);
        // Lies inside the content at y 100 to 200, so the press at (200, 150) reaches the control
        // first and the outer list after it.
        DisplayObjectRef box = rig.box("box", 0, 100, 400, 100, outer.widget->content());
        DisplayObjectRef pin = rig.box("pin", 0, 0, 20, 100, box.get());
        std::unique_ptr<UIController> ctl;
        std::unique_ptr<List> inner;
        if (kind == Slider)
            ctl = std::make_unique<LuaSliderController>(box.get(), pin.get(), 0, 100, rig.ref("{}"),
                                                        false);
        else if (kind == Move)
            ctl = std::make_unique<LuaMoveController>(box.get(), rig.ref("{}"));
        else
            inner = std::make_unique<List>(rig, 3000, ScrollingWidget::SCROLL_HORIZONTAL, box.get(),
                                           0, 0, 400, 100);
        // The finger goes 150 units left and 130 up, far past the 20 that start a scroll on either
        // axis, so just the claim can hold the outer list back.
        rig.run("d 0 200 150 ; m 0 150 120 ; m 0 100 60 ; f 0.016 ; m 0 50 20 ; f 0.016");
        if (kind == InnerHorizontal) {
            EXPECT_GT(outer.offset(), 0) << "an inner horizontal list leaves y to the outer one";
            EXPECT_GT(inner->offset(), 0) << "and scrolls along x itself";
        } else {
            EXPECT_EQ(outer.offset(), 0) << kind;
            // The claimed press is not even recorded, so no later move can start a scroll from it.
            EXPECT_EQ(outer.widget->capturedTouches(), 0u) << kind;
        }
        rig.run("u 0");
        if (ctl)
            ctl->dispose();
    }
}

TEST(ScrollingWidgetTest, WheelStepIsCancelledAndLimitedNearTheBegin) {
    // One wheel step asks for a velocity of -300, which is held to -200 when the begin is 10 units
    // away.
    const struct {
        double start;
        double velocity;
    } cases[] = {{10, -200}, {1000, -300}};
    for (const auto& c : cases) {
        Rig rig;
        List list(rig, 3000);
        int seenOutside = 0;
        auto outside = EventListener::Make([&](UIEvent&) { ++seenOutside; });
        // The root lies outside the list, so it would hear the wheel event if the list let it
        // pass.
        rig.root->addListener(MouseWheelEvent::Scroll, outside);
        list.widget->setScroll(c.start);
        const int32_t mouse = rig.input.beginInput();
        // The pointer must be over the list first, since its place decides which node gets the
        // wheel event.
        rig.input.moveTouch(mouse, 200, 400);
        rig.input.sendEvent(mouse, MouseWheelEvent::Make(MouseWheelEvent::Scroll, true, 1));
        rig.input.process();
        // Read before any frame has run, while the velocity is still the one the push set.
        EXPECT_EQ(list.widget->scroller().getVelocity(), c.velocity) << c.start;
        EXPECT_EQ(seenOutside, 0) << "the wheel event was cancelled";
    }
}

TEST(ScrollingWidgetTest, LuaObserverHearsTheGestureOnceAndMayPinIt) {
    Rig rig;
    testing_support::LogCapture log;
    List list(rig, 3000);
    // `pin` is a Lua global that the test changes between moves; while it is nil, prescroll hands
    // back its argument.
    list.widget->setScrollCallback(std::make_shared<LuaScrollCallback>(
        rig.ref("{capture = function(o) calls[#calls + 1] = 'capture ' .. o end,"
                " release = function(o) calls[#calls + 1] = 'release ' .. o end,"
                " prescroll = function(o) if pin then return pin end return o end}")));
    rig.run("d 0 200 500 ; m 0 200 470 ; m 0 200 450 ; f 0.016");
    EXPECT_EQ(list.offset(), 50) << "returning the argument changes nothing";
    luatest::Eval(rig.lua, "pin = 15");
    // The finger travels another 150 units, but the content stays at 15 and the next movement
    // counts from there.
    rig.run("m 0 200 400 ; f 0.016 ; m 0 200 300 ; f 0.016");
    EXPECT_EQ(list.offset(), 15) << "a constant pins the content";
    luatest::Eval(rig.lua, "pin = 'no number'");
    // 10 units from the pinned 15 make the proposal 25, which stands because the answer is
    // unusable.
    rig.run("m 0 200 290 ; f 0.016");
    EXPECT_EQ(list.offset(), 25) << "an answer that is no number keeps the proposed offset";
    // Ends the gesture with the finger still down. The release is reported here, and the later
    // move and release of the finger bring no second one.
    list.widget->breakScrolling();
    EXPECT_EQ(list.widget->listenedRoot(), nullptr);
    EXPECT_FALSE(list.widget->scrollStarted());
    rig.run("m 0 200 200 ; u 0");
    EXPECT_EQ(rig.calls(), "capture 0,release 25");
    // An answer that is no number is passed over quietly, without an error in the log.
    EXPECT_TRUE(log.at("error").empty());
}

TEST(ScrollingWidgetTest, FailingPrescrollKeepsTheProposedOffset) {
    Rig rig;
    testing_support::LogCapture log;
    List list(rig, 3000);
    list.widget->setScrollCallback(
        std::make_shared<LuaScrollCallback>(rig.ref("{prescroll = function(o) error('no') end}")));
    rig.run("d 0 200 500 ; m 0 200 470 ; m 0 200 450 ; f 0.016");
    EXPECT_EQ(list.offset(), 50);
    int failed = 0;
    // Counts by the start of the message, so other errors in the log do not change the number.
    for (const auto& line : log.at("error"))
        failed += line.text.rfind("Lua error in pre scroll callback:\n", 0) == 0;
    EXPECT_EQ(failed, 1) << "the one finger move after the start";
}

// Breaks off a change midway by throwing when the value it listens to is invalidated.
class Throwing final : public IRXListener {
public:
    void onValueInvalidated(IRXValue*, RXChain&) override { throw std::runtime_error("listener"); }
};

TEST(ScrollingWidgetTest, SizesLeftStaleByAFailedChangeAreLoggedOnceAndReadAgain) {
    Rig rig;
    testing_support::LogCapture log;
    List list(rig, 3000);
    Throwing throwing;
    // Added after the list has connected its own listener to the block, which puts this one behind
    // it in the order of calls.
    list.contentBlock->getBottom()->listen(&throwing);
    // The block's bottom tells the widget first, then the failing listener: the change ends
    // before its chain resolves.
    EXPECT_THROW(list.contentBlock->setBottom(5000), std::runtime_error);
    // Still 3000 - 800: the widget has heard of the change but has not read the new size.
    EXPECT_EQ(list.widget->scroller().maxOffset(), 2200);
    // The next frame finds the sizes stale and reads them again: 5000 - 800 = 4200.
    list.frames(2);
    EXPECT_EQ(list.widget->scroller().maxOffset(), 4200);
    // Taken off and added again for a second failed change, which shows that reading again works
    // each time while the message comes once.
    list.contentBlock->getBottom()->unlisten(&throwing);
    EXPECT_THROW(
        {
            list.contentBlock->getBottom()->listen(&throwing);
            list.contentBlock->setBottom(6000);
        },
        std::runtime_error);
    list.frames(1);
    EXPECT_EQ(list.widget->scroller().maxOffset(), 5200);
    int stale = 0;
    for (const auto& line : log.at("error"))
        stale += line.text == "should not happen!";
    // Two changes failed and left the sizes stale, but there is one message.
    EXPECT_EQ(stale, 1);
}

TEST(ScrollingWidgetTest, DisposeReleasesTheObserverAndTheRoot) {
    Rig rig;
    List list(rig, 3000);
    auto table = rig.ref("{}");
    list.widget->setScrollCallback(std::make_shared<LuaScrollCallback>(table));
    rig.run("d 0 200 500");
    // Makes sure that the press did attach a listener to the root; without that the checks after
    // dispose() would pass for nothing.
    ASSERT_NE(list.widget->listenedRoot(), nullptr);
    list.widget->dispose();
    EXPECT_EQ(list.widget->listenedRoot(), nullptr);
    EXPECT_FALSE(rig.root->hasListener(UIEvent::Touch, nullptr));
    // The finger is still down when the widget goes, so its remaining events must find nothing of
    // the widget to call.
    rig.run("m 0 200 300 ; u 0");
}

}  // namespace
}  // namespace kestrel
