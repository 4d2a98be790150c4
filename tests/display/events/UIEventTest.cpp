/*
 * Checks the life of pooled events: what an event drops when its last reference goes, how a handle
 * notices that, and what key and wheel events report. Each test makes an event, takes a reference,
 * reads it and releases it, which sends it back to its pool. The reuse checks expect the next
 * event of the same kind to be the very object just released, so every event made here has to be
 * released again.
 */
#include "display/events/UIEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/events/EventTestKit.h"
#include "display/events/KeyEvent.h"
#include "display/events/MouseWheelEvent.h"

namespace kestrel {
namespace {

TEST(UIEventTest, ExtrasAndTargetsGoWhenTheEventReturnsToItsPool) {
    DisplayObjectRef node = eventkit::Make("n");
    UIEvent* e = UIEvent::Make(UIEvent::TouchBegin, true);
    e->addRef();
    EXPECT_EQ(e->getExtra("drag_x"), nullptr);
    e->putExtra("drag_x", true);
    ASSERT_NE(e->getExtra("drag_x"), nullptr);
    EXPECT_TRUE(e->getExtra("drag_x")->asBool());
    e->prepareDispatch(node.get(), 3, 4, 7);
    e->enterDisplayObject(node.get());
    // Three references: the test's own, one as target and one as current target. The last two have
    // to go with the event, or a pooled event would keep nodes alive.
    EXPECT_EQ(node->refs(), 3);
    e->cancel();
    e->removeRef();
    EXPECT_EQ(node->refs(), 1);

    // The same object under another type and chain flag. Extras, cancellation and targets of its
    // first use must not show through.
    UIEvent* again = UIEvent::Make(UIEvent::TouchEnd, false);
    EXPECT_EQ(again, e) << "the pool hands the same event out again";
    EXPECT_EQ(again->getExtra("drag_x"), nullptr);
    EXPECT_EQ(again->type(), "touch_end");
    EXPECT_FALSE(again->chain());
    EXPECT_FALSE(again->canceled());
    EXPECT_EQ(again->target(), nullptr);
    EXPECT_EQ(again->currentTarget(), nullptr);
    // A new event comes without a reference, so one is taken and dropped to send it back to the
    // pool.
    again->addRef();
    again->removeRef();
}

TEST(UIEventTest, AHandleTellsWhenItsEventWentBackToThePool) {
    const std::function<UIEvent*()> kinds[] = {
        [] { return UIEvent::Make(UIEvent::RightButtonDown, true); },
        [] { return KeyEvent::Make(KeyEvent::Keyboard, false, platform::KeyEvent{}); },
        [] { return MouseWheelEvent::Make(MouseWheelEvent::Scroll, true, 1.5); },
    };
    for (size_t i = 0; i < std::size(kinds); ++i) {
        UIEvent* e = kinds[i]();
        e->addRef();
        const UIEventHandle handle(e);
        EXPECT_EQ(handle.get(), e) << i;
        // The generation is odd while the event is in use.
        EXPECT_EQ(e->generation() % 2, 1u) << i;
        e->removeRef();
        EXPECT_EQ(handle.get(), nullptr) << i;
        UIEvent* reused = kinds[i]();
        EXPECT_EQ(reused, e) << i;
        // The address is the same as before, so a plain pointer could not tell the two uses apart;
        // the old handle must stay empty.
        EXPECT_EQ(handle.get(), nullptr) << "a reused event is another event " << i;
        EXPECT_EQ(UIEventHandle(reused).get(), reused) << i;
        reused->addRef();
        reused->removeRef();
    }
    EXPECT_EQ(UIEventHandle().get(), nullptr);
}

TEST(UIEventTest, KeyEventsReadTheHostEvent) {
    struct Case {
        platform::KeyEvent native;
        bool down, control, shift;
    };
    // After the key code and the down flag, any one of the next three flags counts as control. The
    // one after them is shift, and the last sets neither, as the final row shows.
    const Case cases[] = {
        {{65, true, false, false, false, false, false}, true, false, false},
        {{65, false, true, false, false, false, false}, false, true, false},
        {{65, true, false, true, false, false, false}, true, true, false},
        {{65, true, false, false, true, false, false}, true, true, false},
        {{65, true, false, false, false, true, false}, true, false, true},
        {{65, true, false, false, false, false, true}, true, false, false},
    };
    for (const Case& c : cases) {
        KeyEvent* e = KeyEvent::Make(KeyEvent::Keyboard, false, c.native);
        e->addRef();
        EXPECT_EQ(e->keyCode(), 65u);
        EXPECT_EQ(e->keyDown(), c.down);
        EXPECT_EQ(e->keyUp(), !c.down);
        EXPECT_EQ(e->controlModified(), c.control);
        EXPECT_EQ(e->shiftModified(), c.shift);
        EXPECT_EQ(e->type(), "keyboard");
        e->removeRef();
    }
    MouseWheelEvent* w = MouseWheelEvent::Make(MouseWheelEvent::Scroll, true, -3);
    w->addRef();
    EXPECT_EQ(w->delta(), -3);
    EXPECT_TRUE(w->chain());
    w->removeRef();
}

}  // namespace
}  // namespace kestrel
