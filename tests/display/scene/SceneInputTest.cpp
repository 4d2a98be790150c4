/*
 * Drives a scene container through a headless host and checks which events its nodes receive from
 * pointer, wheel and key input. The tests feed input to the host's stage, where a pointer move
 * waits for the next tick while the wheel is handled within its own call. Results are read back
 * from a journal of events or from listeners set on the nodes. The promise queue and the colour
 * stack are shared by the whole process, so the fixture clears both before and after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/events/EventTestKit.h"
#include "display/events/KeyEvent.h"
#include "display/events/MouseWheelEvent.h"
#include "display/render/ColorStack.h"
#include "display/scene/SceneContainer.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;
using K = platform::StageInputKind;

platform::KeyEvent Key(int32_t code) {
    platform::KeyEvent key;
    key.keyCode = code;
    return key;
}

// The container with its own input controller, on a 400 × 300 point stage drawn at twice
// that in pixels, with a button B of 100 × 100 pixels at (100, 100) under an intermediate P.
class SceneInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        // A tick runs this handler and with it the queued promises, so the two ticks below give
        // work queued during construction its turn before the tree is built.
        host.setFrameHandler([] { Promise::ProcessAll(); });
        host.stage().resize(400, 300, 800, 600);
        container = std::make_unique<SceneContainer>(host.stage(), device, 0, true, loaders,
                                                     nullptr, developer);
        host.tick();
        host.tick();
        container->scene().setName("scene");
        // P sits at (100, 0) and B at (0, 100) inside it, which puts B over scene pixels 100 to
        // 200 on both axes.
        p = eventkit::Make("P", 100, 0);
        b = eventkit::Make("B", 0, 100, 100, 100);
        container->scene().appendChild(p.get());
        p->appendChild(b.get());
        journal.watchTargets({&container->scene(), p.get(), b.get()});
    }
    void TearDown() override {
        // The container is destroyed before the resets, so nothing its destructor pushes or queues
        // is carried into the next test.
        container.reset();
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    // Events at their targets, without the passive hover moves.
    Lines events() {
        // Taking the journal empties it, so a second call in one test returns only what happened
        // since the first.
        Lines out;
        for (std::string& line : journal.take())
            if (line.rfind("touch_move_passive", 0) != 0)
                out.push_back(std::move(line));
        return out;
    }

    // The order of these members matters: the container is built on the host, device, loaders and
    // developer data, and the developer data on the records, so each must be declared before its
    // user to be destroyed after it.
    platform::HeadlessHost host;
    testsupport::MemoryRecords records;
    DeveloperData developer{records};
    RenderDevice device;
    WebLoaderFactory loaders;
    std::unique_ptr<SceneContainer> container;
    DisplayObjectRef p, b;
    eventkit::Journal journal;
};

TEST_F(SceneInputTest, PointerPositionsAreScaledIntoScenePixels) {
    // Point 60 becomes pixel 120, inside B. Unscaled, 60 would fall short of B's edge at 100 and
    // the scene itself would be hit.
    host.stage().pointer(K::PointerMove, 60, 60);
    host.tick();
    EXPECT_EQ(events(), (Lines{"touch_change_passive(B)", "touch_enter_passive(P)",
                               "touch_enter_passive(B)"}));
    // A leaving pointer has no position, hence the NaNs; the scene becomes the target. Nodes are
    // left from the inside out, B before P, the reverse of entering.
    host.stage().pointer(K::PointerLeave, std::nan(""), std::nan(""));
    host.tick();
    EXPECT_EQ(events(), (Lines{"touch_change_passive(scene)", "touch_leave_passive(B)",
                               "touch_leave_passive(P)"}));
}

TEST_F(SceneInputTest, ASecondPressWithoutAReleaseCancelsTheFirstTouch) {
    host.stage().pointer(K::PointerDown, 60, 60);
    // Point 70 is pixel 140, still inside B, so the target stays the same and only the state of
    // the touch changes. The open touch is moved and cancelled before the new one begins, which
    // keeps every begin paired with a cancel or an end.
    host.stage().pointer(K::PointerDown, 70, 70);
    host.stage().pointer(K::PointerUp, 70, 70);
    host.tick();
    EXPECT_EQ(events(),
              (Lines{"touch_change_passive(B)", "touch_enter_passive(P)", "touch_enter_passive(B)",
                     "touch_begin(B)", "touch_move(B)", "touch_cancel(B)", "touch_begin(B)",
                     "touch_move(B)", "touch_end(B)"}));
}

TEST_F(SceneInputTest,
       PressesAreTrustedGesturesAndTheWheelAndRightButtonReachTheNodeUnderTheMouse) {
    std::vector<bool> trusted;
    double delta = 0;
    auto listener = EventListener::Make([&](UIEvent& e) {
        // The flag is static and has to be read while the event is being dispatched; after the
        // tick it is false again, as the last check shows.
        trusted.push_back(UIEvent::IsTrustedBrowserContext);
        if (e.type() == MouseWheelEvent::Scroll)
            delta = static_cast<MouseWheelEvent&>(e).delta();
    });
    for (std::string_view type : {UIEvent::TouchBegin, UIEvent::TouchEnd, UIEvent::RightButtonDown,
                                  MouseWheelEvent::Scroll})
        b->addListener(type, listener);
    host.stage().pointer(K::PointerDown, 60, 60);
    host.stage().pointer(K::PointerUp, 60, 60);
    host.stage().pointer(K::RightDown, 60, 60);
    host.stage().wheel(60, 60, -2);
    host.tick();
    // The values follow dispatch order: begin, end, right button, wheel. The wheel comes last
    // because the input waiting before it is handled first.
    EXPECT_EQ(trusted, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(delta, -2);
    EXPECT_FALSE(UIEvent::IsTrustedBrowserContext);
}

TEST_F(SceneInputTest, WheelIsHandledAtOnceAfterTheWaitingInputAndReportsItsCancel) {
    Lines heard;
    bool cancel = false;
    auto listener = EventListener::Make([&](UIEvent& e) {
        heard.push_back(e.type() + "@" + e.target()->name());
        if (cancel && e.type() == MouseWheelEvent::Scroll)
            e.cancel();
    });
    b->addListener(MouseWheelEvent::Scroll, listener);
    b->addListener(UIEvent::TouchEnterPassive, listener);
    // The pointer move waits for the frame, but the wheel brings it along: the wheel reaches
    // the node the move put the pointer over, before any frame.
    host.stage().pointer(K::PointerMove, 60, 60);
    EXPECT_FALSE(host.stage().wheel(60, 60, 1));
    EXPECT_EQ(heard, (Lines{"touch_enter_passive@B", "wheel_scroll@B"}));
    cancel = true;
    // The return value of wheel tells whether a listener cancelled the event, so the first call
    // gave false and this one gives true.
    EXPECT_TRUE(host.stage().wheel(60, 60, 1)) << "a cancelled wheel stops the host's event";
    host.tick();
    EXPECT_EQ(heard.size(), 3u) << "nothing is handled twice";
}

TEST_F(SceneInputTest, KeysReachEveryVisibleKeyboardListenerAndACanceledOneIsNoDeveloperKey) {
    // The speed key at the end of the test has an effect only with this record set, and only in a
    // developer build.
    if constexpr (DeveloperData::DeveloperBuild)
        developer.write("developer", Value(true));
    Lines heard;
    auto listen = [&](DisplayObject* node, bool cancels) {
        node->setKeyboardListener(true);
        node->addListener(KeyEvent::Keyboard,
                          EventListener::Make([&heard, node, cancels](UIEvent& e) {
                              auto& key = static_cast<KeyEvent&>(e);
                              heard.push_back(node->name() + " " + std::to_string(key.keyCode()));
                              EXPECT_EQ(e.target(), node);
                              // A key belongs to no touch, which the id -1 marks.
                              EXPECT_EQ(e.touchId(), -1);
                              if (cancels)
                                  e.cancel();
                          }));
    };
    listen(b.get(), true);
    listen(p.get(), false);
    host.stage().key(Key(107));
    host.tick();
    // Cancelling does not stop the dispatch: B cancels, yet P still hears the key. It only keeps
    // the key from the container's own handling, so the rate stays at 4.
    EXPECT_EQ(heard, (Lines{"B 107", "P 107"}));
    EXPECT_EQ(container->speed().rate(), 4);
    // Nobody cancels: the key speeds the game up in developer builds.
    b->removeFromParent();
    // Outside the tree B no longer hears keys, and P does not cancel, so the key gets through and
    // raises the rate from 4 to 5.
    host.stage().key(Key(107));
    host.tick();
    EXPECT_EQ(container->speed().rate(), DeveloperData::DeveloperBuild ? 5 : 4);
}

}  // namespace
}  // namespace kestrel
