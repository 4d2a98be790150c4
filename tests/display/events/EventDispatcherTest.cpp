/*
 * Checks how an event travels through a tree of display nodes: which listeners are called, in what
 * order, and what happens when they cancel, edit the tree, schedule callbacks or raise. Most tests
 * build a small tree, register listeners that write to a journal or a list, prepare an event with
 * its target and position, dispatch it and compare the record. Events and dispatchers come from
 * pools, so the helpers hold a reference or an owning pointer for as long as the test needs them.
 * A prepared event can be dispatched again without a new prepareDispatch, which several tests use
 * to see what the first run left behind.
 */
#include "display/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "display/events/EventTestKit.h"
#include "display/events/KeyEvent.h"
#include "display/events/UIEvent.h"
#include "error/Error.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using eventkit::Journal;
using eventkit::Make;
using Strings = std::vector<std::string>;

// Stands for "no position" in the key event below, which has no pointer coordinates.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// root > p > b, and a node x of another tree.
struct Tree {
    // The offsets add up: p starts at (10, 10) and b at (15, 15) in root's coordinates. The
    // members hold references of their own, so a node taken out of the tree lives on until its
    // member is reset.
    DisplayObjectRef root = Make("root");
    DisplayObjectRef p = Make("p", 10, 10);
    DisplayObjectRef b = Make("b", 5, 5);
    DisplayObjectRef x = Make("x");
    Tree() {
        root->appendChild(p.get());
        p->appendChild(b.get());
    }
};

// An event with a reference of the test's, released at the end of the scope.
struct Held {
    // The extra reference keeps the event out of its pool, so it can be dispatched twice and read
    // in between.
    UIEvent* e;
    Held(std::string_view type, bool chain) : e(UIEvent::Make(type, chain)) { e->addRef(); }
    ~Held() { e->removeRef(); }
    UIEvent* operator->() const { return e; }
};

// The pointer gives the dispatcher back to its pool on return, also when a listener raises. Called
// from inside a listener, this takes a second dispatcher, as the first is busy.
void Dispatch(UIEvent* e, DisplayObject* root) {
    EventDispatcherPtr d(EventDispatcher::Take());
    d->dispatch(*e, root);
}

TEST(EventDispatcherTest, PhasesVisitCaptureDownThenBubbleUpTypeBeforeTouch) {
    struct Case {
        const char* name;
        bool chain;
        bool outside;  // the target is in another tree than root
        Strings calls;
    };
    // In the first case capture runs root, p, b and bubbling b, p, root. Without chaining only the
    // target's bubble listeners run, so the capture listener on b stays silent. For a target in
    // another tree, x gets both phases, and root is reached only while bubbling: its capture
    // listeners are not called.
    const Case cases[] = {
        {"chaining",
         true,
         false,
         {"A:touch_begin@root^", "T:touch_begin@root^", "A:touch_begin@p^", "T:touch_begin@b^",
          "B:touch_begin@b", "T:touch_begin@b", "A:touch_begin@p", "T:touch_begin@root"}},
        {"not chaining", false, false, {"B:touch_begin@b", "T:touch_begin@b"}},
        {"target outside root's tree",
         true,
         true,
         {"X:touch_begin@x^", "X:touch_begin@x", "T:touch_begin@root"}},
    };
    for (const Case& c : cases) {
        Tree t;
        Journal j;
        // Registered "touch" first on root: type listeners still come first at each node.
        t.root->addListener(UIEvent::Touch, j.listener("T"), true);
        t.root->addListener(UIEvent::Touch, j.listener("T"));
        t.root->addListener("touch_begin", j.listener("A"), true);
        // Listens for another type, so an "E" line in any result would mean that types are mixed
        // up.
        t.root->addListener("touch_end", j.listener("E"), true);
        t.p->addListener("touch_begin", j.listener("A"), true);
        t.p->addListener("touch_begin", j.listener("A"));
        t.b->addListener(UIEvent::Touch, j.listener("T"), true);
        t.b->addListener(UIEvent::Touch, j.listener("T"));
        t.b->addListener("touch_begin", j.listener("B"));
        t.x->addListener("touch_begin", j.listener("X"), true);
        t.x->addListener("touch_begin", j.listener("X"));
        Held e("touch_begin", c.chain);
        e->prepareDispatch(c.outside ? t.x.get() : t.b.get(), 1, 2, 0);
        Dispatch(e.e, t.root.get());
        EXPECT_EQ(j.lines, c.calls) << c.name;
    }
}

// The same type and listener registered twice make one entry with the last flag: the call appears
// once and without the "^" of the capture phase. Removal names no phase.
TEST(EventDispatcherTest, RegisteringAgainReplacesTheFlagAndRemovalNeedsNone) {
    Tree t;
    Journal j;
    EventListenerPtr l = j.listener();
    t.b->addListener("touch_end", l, true);
    t.b->addListener("touch_end", l, false);
    Held e("touch_end", true);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    Dispatch(e.e, t.root.get());
    // take() also empties the journal, so the check after the removal sees only the second
    // dispatch.
    EXPECT_EQ(j.take(), Strings({"touch_end@b"}));
    t.b->removeListener("touch_end", l.get());
    EXPECT_FALSE(t.b->hasListener("touch_end", l.get()));
    Dispatch(e.e, t.root.get());
    EXPECT_TRUE(j.lines.empty());
}

// Root's capture listener runs first, then the one on p cancels. The second listener on p and the
// one on b are both skipped, so cancel takes effect within a node as well as between nodes.
TEST(EventDispatcherTest, CancelStopsLaterListenersButScheduledCallbacksRunNewestFirst) {
    Tree t;
    Journal j;
    t.root->addListener("touch_move", j.listener("r"), true);
    t.p->addListener("touch_move", EventListener::Make([&](UIEvent& e) {
                         j.lines.push_back("cancel@p");
                         e.schedule([&] { j.lines.push_back("first scheduled"); });
                         e.schedule([&] { j.lines.push_back("second scheduled"); });
                         // Canceled after scheduling, and both callbacks still run once the
                         // listeners are done, the last one scheduled first.
                         e.cancel();
                     }),
                     true);
    t.p->addListener("touch_move", j.listener("later on p"), true);
    t.b->addListener("touch_move", j.listener("b"));
    Held e("touch_move", true);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    Dispatch(e.e, t.root.get());
    EXPECT_EQ(j.take(),
              Strings({"r:touch_move@root^", "cancel@p", "second scheduled", "first scheduled"}));
    EXPECT_EQ(EventDispatcher::ScheduledCount(), 0u);

    // An event canceled already still reaches its first listener.
    Dispatch(e.e, t.root.get());
    // The event stays canceled between dispatches. The listener on p is not reached this time, so
    // nothing is scheduled either.
    EXPECT_EQ(j.take(), Strings({"r:touch_move@root^"}));
}

// The first listener removes one further along the path and adds another. In the first dispatch
// the removed one is still called and the added one is not; the second dispatch shows the edited
// set.
TEST(EventDispatcherTest, TheListenerSetIsFixedWhenTheFirstIsCalled) {
    Tree t;
    Journal j;
    EventListenerPtr removed = j.listener("removed");
    // A plain pointer is enough to name the entry for removal. Capturing the owning pointer in the
    // lambda would keep the listener alive and defeat the reset below.
    const EventListener* removedId = removed.get();
    EventListenerPtr added = j.listener("added");
    t.root->addListener("touch_end", EventListener::Make([&](UIEvent&) {
                            j.lines.push_back("edit");
                            t.p->removeListener("touch_end", removedId);
                            t.b->addListener("touch_end", added);
                        }),
                        true);
    t.p->addListener("touch_end", removed);
    removed.reset();  // the node's entry was the last holder
    Held e("touch_end", true);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    Dispatch(e.e, t.root.get());
    EXPECT_EQ(j.take(), Strings({"edit", "removed:touch_end@p"}));
    Dispatch(e.e, t.root.get());
    EXPECT_EQ(j.take(), Strings({"edit", "added:touch_end@b"}));
}

TEST(EventDispatcherTest, ANodeDisposedDuringDispatchStaysReadableToTheListenersCollected) {
    // The counter is static and shared by all tests, so it is set to zero before any node of this
    // test exists.
    eventkit::Box::Freed = 0;
    Journal j;
    {
        Tree t;
        // b is the target, so this runs before the bubble listeners on p and root. Disposing p
        // here tests that nodes later in the path are held by the dispatch.
        t.b->addListener("touch_end", EventListener::Make([&](UIEvent&) {
                             j.lines.push_back("dispose p");
                             t.p->dispose();
                             t.p.reset();  // only the dispatch holds p now (and b, p's child)
                         }));
        t.p->addListener("touch_end", EventListener::Make([&](UIEvent& e) {
                             // Runs on p after its disposal: the node can still be read, but its
                             // local position is NaN.
                             j.lines.push_back(std::string("p disposed ") +
                                               (e.currentTarget()->disposed() ? "yes" : "no") +
                                               (std::isnan(e.localX()) ? " local NaN" : ""));
                         }));
        t.root->addListener("touch_end", j.listener("root"));
        Held e("touch_end", true);
        e->prepareDispatch(t.b.get(), 0, 0, 0);
        EXPECT_EQ(eventkit::Box::Freed, 0);
        Dispatch(e.e, t.root.get());
        EXPECT_EQ(j.take(),
                  Strings({"dispose p", "p disposed yes local NaN", "root:touch_end@root"}));
        // One and not two: t.b still holds b, while p has lost its parent's reference, the test's
        // and now the dispatch's.
        EXPECT_EQ(eventkit::Box::Freed, 1) << "p goes when the dispatch lets go";
        EXPECT_EQ(t.root->firstChild(), nullptr);
        // The disposed node's listeners are gone for the next dispatch.
        Dispatch(e.e, t.root.get());
        // The listener on b is not called again either; it would use t.p, which is null by now.
        // Root is still reached.
        EXPECT_EQ(j.take(), Strings({"root:touch_end@root"}));
    }
}

// Two listeners on b and one on p read both coordinates, six reads in all, but there is one
// conversion per node, so two. From (40, 30), b at (15, 15) gives (25, 15) and p at (10, 10) gives
// (30, 20).
TEST(EventDispatcherTest, LocalPositionIsConvertedOncePerCurrentTarget) {
    Tree t;
    std::vector<double> xs;
    auto read = EventListener::Make([&](UIEvent& e) {
        xs.push_back(e.localX());
        xs.push_back(e.localY());
    });
    t.b->addListener("touch_move", read);
    t.b->addListener(UIEvent::Touch, read);
    t.p->addListener("touch_move", read);
    Held e("touch_move", true);
    e->prepareDispatch(t.b.get(), 40, 30, 0);
    // Reset after the event is prepared, so only conversions made by the dispatch are counted.
    eventkit::Box::Conversions = 0;
    Dispatch(e.e, t.root.get());
    EXPECT_EQ(eventkit::Box::Conversions, 2);
    EXPECT_EQ(xs, (std::vector<double>{25, 15, 25, 15, 30, 20}));
}

// Callbacks run newest first: "c", then the one that raises, then "a". The failing one sits in the
// middle, so the result shows that the one after it still runs.
TEST(EventDispatcherTest, CallbackErrorsAreLoggedAndTheOthersStillRun) {
    testing_support::LogCapture log;
    Tree t;
    Strings ran;
    t.b->addListener("rmb_down", EventListener::Make([&](UIEvent& e) {
                         e.schedule([&] { ran.push_back("a"); });
                         e.schedule([] { throw Error("boom"); });
                         e.schedule([&] { ran.push_back("c"); });
                     }));
    Held e("rmb_down", true);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    Dispatch(e.e, t.root.get());
    EXPECT_EQ(ran, Strings({"c", "a"}));
    // ASSERT and not EXPECT, since the lines below index the first entry.
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].sender, "event-dispatcher");
    EXPECT_EQ(log.at("error")[0].text, "Error while dispatching event callback: Error: boom");
}

// An error from a listener is passed on to the caller, unlike one from a scheduled callback, which
// is only logged.
TEST(EventDispatcherTest, AListenerErrorDropsItsCallbacksAndLeavesTheDispatcherClean) {
    Tree t;
    Strings ran;
    // Captured by reference, so the same listener can be made to succeed for the second dispatch.
    bool fail = true;
    t.b->addListener("touch_begin", EventListener::Make([&](UIEvent& e) {
                         e.schedule([&] { ran.push_back("scheduled"); });
                         if (fail)
                             throw Error("listener failed");
                     }));
    Held e("touch_begin", true);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    // Held by the test instead of going through Dispatch, so its state can be checked after the
    // error and the same object used again.
    EventDispatcherPtr d(EventDispatcher::Take());
    try {
        d->dispatch(*e.e, t.root.get());
        ADD_FAILURE() << "the listener's error must reach the caller";
    } catch (const Error& err) {
        EXPECT_STREQ(err.what(), "listener failed");
    }
    EXPECT_EQ(EventDispatcher::ScheduledCount(), 0u);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(d->dispatching());
    fail = false;
    d->dispatch(*e.e, t.root.get());
    // One entry and not two: the callback of the failed dispatch was dropped, not put off until
    // this one.
    EXPECT_EQ(ran, Strings({"scheduled"}));
}

TEST(EventDispatcherTest, ACallbackScheduledOutsideAnyDispatchIsDroppedWithAWarning) {
    testing_support::LogCapture log;
    bool ran = false;
    // No dispatch is running, so there is no end of one at which the callback could run.
    EventDispatcher::Schedule([&] { ran = true; });
    EXPECT_EQ(EventDispatcher::ScheduledCount(), 0u);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].sender, "event-dispatcher");
    // A later dispatch does not run it either.
    Tree t;
    Held e("touch_end", true);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    Dispatch(e.e, t.root.get());
    EXPECT_FALSE(ran);
}

// The inner callback runs when the inner dispatch ends, before control returns to the outer
// listener. The outer callback is already waiting at that point and must stay there until the
// outer dispatch is done.
TEST(EventDispatcherTest, NestedDispatchesRunOnlyTheirOwnCallbacks) {
    Tree t;
    Strings ran;
    // Prepared here and dispatched from within the outer listener. Neither event chains, so each
    // reaches only its own target.
    Held inner("rmb_up", false);
    inner->prepareDispatch(t.p.get(), 0, 0, 0);
    t.p->addListener("rmb_up", EventListener::Make([&](UIEvent& e) {
                         e.schedule([&] { ran.push_back("inner callback"); });
                     }));
    t.b->addListener("rmb_down", EventListener::Make([&](UIEvent& e) {
                         e.schedule([&] { ran.push_back("outer callback"); });
                         Dispatch(inner.e, t.root.get());
                         ran.push_back("inner dispatch done");
                     }));
    Held outer("rmb_down", false);
    outer->prepareDispatch(t.b.get(), 0, 0, 0);
    EventDispatcherPtr d(EventDispatcher::Take());
    d->dispatch(*outer.e, t.root.get());
    EXPECT_EQ(ran, Strings({"inner callback", "inner dispatch done", "outer callback"}));
}

// The listener calls the very dispatcher that is calling it. The error is caught inside the
// listener, so the outer dispatch ends normally and the message can be checked afterwards.
TEST(EventDispatcherTest, ADispatcherIsNotReusedWhileItDispatches) {
    Tree t;
    EventDispatcherPtr d(EventDispatcher::Take());
    std::string refused;
    t.b->addListener("touch_end", EventListener::Make([&](UIEvent& e) {
                         try {
                             d->dispatch(e, t.root.get());
                         } catch (const Error& err) {
                             refused = err.what();
                         }
                     }));
    Held e("touch_end", false);
    e->prepareDispatch(t.b.get(), 0, 0, 0);
    d->dispatch(*e.e, t.root.get());
    EXPECT_EQ(refused, "an EventDispatcher cannot dispatch while it dispatches");
}

TEST(EventDispatcherTest, ATakenDispatcherGoesBackToItsPoolWhenAListenerRaises) {
    Tree t;
    t.b->addListener(KeyEvent::Keyboard,
                     EventListener::Make([](UIEvent&) { throw Error("key listener failed"); }));
    KeyEvent* key = KeyEvent::Make(KeyEvent::Keyboard, false, platform::KeyEvent{});
    key->addRef();
    key->prepareDispatch(t.b.get(), NaN, NaN, -1);
    // Keeps only the address for comparison. The owning pointer is destroyed as the error leaves
    // the block, which is what returns the dispatcher to the pool.
    EventDispatcher* taken = nullptr;
    EXPECT_THROW(
        {
            EventDispatcherPtr d(EventDispatcher::Take());
            taken = d.get();
            d->dispatch(*key, t.b.get());
        },
        Error);
    key->removeRef();
    EventDispatcherPtr again(EventDispatcher::Take());
    // Expects the pool to hand out the dispatcher that was returned last. One lost on the error
    // path would show up here as a different address.
    EXPECT_EQ(again.get(), taken);
}

TEST(EventDispatcherTest, ADisposedNodeTakesNoListeners) {
    DisplayObjectRef n = Make("n");
    n->dispose();
    try {
        n->addListener(UIEvent::TouchBegin, EventListener::Make([](UIEvent&) {}));
        ADD_FAILURE() << "no error";
    } catch (const Error& err) {
        EXPECT_STREQ(err.what(), "addListener on a disposed DisplayObject");
    }
}

}  // namespace
}  // namespace kestrel
