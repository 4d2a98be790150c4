/*
 * Drives UserInputController with scripted pointer input over a small scene and checks which
 * events come out, in what order and at which node. Most tests build a Scene, take an id from
 * beginInput, queue records with calls such as moveTouch, beginTouch and sendEvent, and then let
 * process() deliver them. The Journal in Scene collects deliveries as strings like
 * "touch_begin(B)", and each pass takes them out, so passes are compared one by one. Further tests
 * cover id reuse, scaling, reference counts, disposed nodes, and listeners that throw or call back
 * into the controller.
 */
#include "display/events/UserInputController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "display/events/EventTestKit.h"
#include "display/events/MouseWheelEvent.h"
#include "display/events/UIEvent.h"
#include "error/Error.h"

namespace kestrel {
namespace {

using eventkit::Journal;
using eventkit::Make;
using Strings = std::vector<std::string>;

// As a coordinate this means "no position". It compares unequal even to itself, so tests look for
// it with std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// scene > P (100..400) > B (150..250) and C (300..350 by 150..200); scene > Q (500..600).
// Stage and scene units are the same.
struct Scene {
    DisplayObjectRef scene = Make("scene");
    DisplayObjectRef P = Make("P", 100, 100, 300, 300);
    // Child positions count from the parent: B at 50 inside P at 100 covers 150 to 250 in the
    // scene, so the point (200, 200) used below is (50, 50) inside B.
    DisplayObjectRef B = Make("B", 50, 50, 100, 100);
    DisplayObjectRef C = Make("C", 200, 50, 50, 50);
    DisplayObjectRef Q = Make("Q", 500, 500, 100, 100);
    Journal journal;
    // Initialised from scene, so it must stay declared after it: members are built in declaration
    // order.
    UserInputController input{scene.get()};

    Scene() {
        scene->appendChild(P.get());
        P->appendChild(B.get());
        P->appendChild(C.get());
        scene->appendChild(Q.get());
        journal.watchTargets({scene.get(), P.get(), B.get(), C.get(), Q.get()});
        // Equal stage and scene sizes make both factors 1. Without a first resize, moves would
        // count as moves to no position.
        input.resize(1000, 1000, 1000, 1000);
    }
    // Finds one of the five fixed nodes by name and gives null for other names. pass uses the
    // result directly, so scripts may name only these nodes, and all five refs must still be set.
    DisplayObject* node(const std::string& name) {
        for (DisplayObject* n : {scene.get(), P.get(), B.get(), C.get(), Q.get()}) {
            if (n->name() == name)
                return n;
        }
        return nullptr;
    }
    // Runs "m x y" (move, "m -" to no position), "b", "e", "c", "x" (begin, end, cancel, end of
    // input of input `id`), "w" (a wheel event through it), "hide N" and "nochildren N", each
    // ended by ";", then a processing pass; returns the events delivered, each at its target.
    Strings pass(int32_t id, const std::string& commands) {
        std::istringstream in(commands);
        std::string op;
        // Words are split at white space only, so the ";" sticks to the last word of a command:
        // "b;" is one word and "hide B;" is "hide" and "B;". That is why operations without
        // arguments are matched in both forms.
        while (in >> op) {
            if (op == "m") {
                std::string x, y;
                in >> x;
                // A dash stands for both coordinates, so y is read only on the other path.
                if (x == "-;" || x == "-") {
                    input.moveTouch(id, NaN, NaN);
                } else {
                    in >> y;
                    // std::stod stops at the first character that is not part of the number, so
                    // "200;" gives 200.
                    input.moveTouch(id, std::stod(x), std::stod(y));
                }
            } else if (op == "b;" || op == "b") {
                input.beginTouch(id);
            } else if (op == "e;" || op == "e") {
                input.endTouch(id);
            } else if (op == "c;" || op == "c") {
                input.cancelTouch(id);
            } else if (op == "x;" || op == "x") {
                input.endInput(id);
            } else if (op == "w;" || op == "w") {
                UIEvent* e = MouseWheelEvent::Make(MouseWheelEvent::Scroll, true, 1);
                // This reference covers the call only. sendEvent takes its own for a record it
                // queues, so the event outlives the removeRef below until its pass.
                e->addRef();
                input.sendEvent(id, e);
                e->removeRef();
            } else if (op == "hide") {
                std::string n;
                in >> n;
                // Cuts the closing ";" off "B;". Here the semicolon is required: without it the
                // last letter of the name would be lost.
                node(n.substr(0, n.size() - 1))->setVisible(false);
            } else if (op == "nochildren") {
                std::string n;
                in >> n;
                node(n.substr(0, n.size() - 1))->setHitChildren(false);
            } else {
                ADD_FAILURE() << "unknown command " << op;
            }
        }
        // The input commands only queue records, whereas hide and nochildren change the node at
        // once. Wherever those two stand in a script, they hold for the whole pass.
        input.process();
        return journal.take();
    }
};

// Events are "_passive" while the input is not pressed. When the node under the input changes, the
// order is: change at the new node, leave from the old node upwards, enter from the top downwards,
// then move. Ancestors shared by both nodes get neither leave nor enter, which is why going from B
// to C does not touch P.
TEST(UserInputControllerTest, EventSequencesOfOneInput) {
    struct Pass {
        const char* commands;
        Strings events;
    };
    struct Case {
        const char* name;
        std::vector<Pass> passes;
    };
    // The move is handled before the press, so the events up to touch_begin are still passive. The
    // scene is not entered because a new input already rests there.
    const Strings tapBegin = {"touch_change_passive(B)", "touch_enter_passive(P)",
                              "touch_enter_passive(B)", "touch_move_passive(B)", "touch_begin(B)"};
    const Strings hoverB = {"touch_change_passive(B)", "touch_enter_passive(P)",
                            "touch_enter_passive(B)", "touch_move_passive(B)"};
    // An input with a position gets a move in every pass, even from an empty script; after its end
    // or a move to no position it gets none. Successive moves in one script collapse into the
    // last, so "m 320 170; m -;" never reaches C. Cancel and end are delivered even without a
    // press, while ending a pressed input first sends touch_cancel to the node under it.
    const Case cases[] = {
        {"a finger tapping B",
         {{"m 200 200; b;", tapBegin},
          {"m 200 200; e; x;",
           {"touch_move(B)", "touch_end(B)", "touch_change_passive(scene)",
            "touch_leave_passive(B)", "touch_leave_passive(P)"}},
          {"", {}}}},
        {"a mouse resting over B, clicking and releasing",
         {{"m 200 200;", hoverB},
          {"", {"touch_move_passive(B)"}},
          {"m 200 200; b;", {"touch_move_passive(B)", "touch_begin(B)"}},
          {"m 200 200; e;", {"touch_move(B)", "touch_end(B)"}},
          {"", {"touch_move_passive(B)"}}}},
        {"a pressed pointer moving across siblings, trees and parents",
         {{"m 200 200; b;", tapBegin},
          {"m 320 170;", {"touch_change(C)", "touch_leave(B)", "touch_enter(C)", "touch_move(C)"}},
          {"m 550 550;",
           {"touch_change(Q)", "touch_leave(C)", "touch_leave(P)", "touch_enter(Q)",
            "touch_move(Q)"}},
          {"m 120 120;", {"touch_change(P)", "touch_leave(Q)", "touch_enter(P)", "touch_move(P)"}},
          {"m 200 200;", {"touch_change(B)", "touch_enter(B)", "touch_move(B)"}}}},
        {"two moves between passes make one", {{"m 320 170; m 200 200;", hoverB}}},
        {"a move to no position after a move",
         {{"m 200 200;", hoverB},
          {"m 320 170; m -;",
           {"touch_change_passive(scene)", "touch_leave_passive(B)", "touch_leave_passive(P)"}},
          {"", {}}}},
        {"cancel and end of an input not pressed",
         {{"m 200 200;", hoverB},
          {"c;", {"touch_move_passive(B)", "touch_cancel(B)"}},
          {"e;", {"touch_move_passive(B)", "touch_end(B)"}}}},
        {"end of input while pressed",
         {{"m 200 200; b;", tapBegin},
          {"x;",
           {"touch_cancel(B)", "touch_change_passive(scene)", "touch_leave_passive(B)",
            "touch_leave_passive(P)"}}}},
        {"nothing hit is the scene", {{"m 450 50;", {"touch_move_passive(scene)"}}}},
        {"records after an end of input are ignored",
         {{"m 200 200; x; m 320 170; b; w;",
           {"touch_change_passive(B)", "touch_enter_passive(P)", "touch_enter_passive(B)",
            "touch_move_passive(B)", "touch_change_passive(scene)", "touch_leave_passive(B)",
            "touch_leave_passive(P)"}},
          {"m 320 170; b;", {}}}},
        {"a node hidden under a still pointer",
         {{"m 200 200;", hoverB},
          {"hide B;",
           {"touch_change_passive(P)", "touch_leave_passive(B)", "touch_move_passive(P)"}}}},
        {"a node not reporting its children",
         {{"nochildren P; m 200 200; b;",
           {"touch_change_passive(P)", "touch_enter_passive(P)", "touch_move_passive(P)",
            "touch_begin(P)"}}}},
        {"a user event after the move that placed the input",
         {{"m 200 200; w;",
           {"touch_change_passive(B)", "touch_enter_passive(P)", "touch_enter_passive(B)",
            "touch_move_passive(B)", "wheel_scroll(B)"}}}},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps ids, hidden nodes and hover state apart. Passes within a case
        // share them, so a press from one pass still holds in the next.
        Scene s;
        const int32_t id = s.input.beginInput();
        for (size_t i = 0; i < c.passes.size(); ++i)
            EXPECT_EQ(s.pass(id, c.passes[i].commands), c.passes[i].events)
                << c.name << ", pass " << i + 1;
    }
}

TEST(UserInputControllerTest, IdsAreReusedLastReleasedFirstAndResetStartsAtZero) {
    Scene s;
    EXPECT_EQ(s.input.beginInput(), 0);
    EXPECT_EQ(s.input.beginInput(), 1);
    EXPECT_EQ(s.input.beginInput(), 2);
    s.input.endInput(1);
    s.input.endInput(2);
    // endInput queues a record like the other calls, so the ids are looked at only after a pass.
    s.input.process();
    EXPECT_EQ(s.input.input(1), nullptr);
    // Released ids come back like a stack: 1 then 2 were released, so 2 is handed out first, then
    // 1, and only then the new number 3.
    EXPECT_EQ(s.input.beginInput(), 2);
    EXPECT_EQ(s.input.beginInput(), 1);
    EXPECT_EQ(s.input.beginInput(), 3);
    // Needs no pass: input 0, still live until here, is gone at once and numbering restarts.
    s.input.reset();
    EXPECT_EQ(s.input.input(0), nullptr);
    EXPECT_EQ(s.input.beginInput(), 0);
}

TEST(UserInputControllerTest, StagePositionsAreScaledIntoSceneUnits) {
    Scene s;
    std::vector<double> at;
    s.B->addListener(UIEvent::TouchBegin, EventListener::Make([&](UIEvent& e) {
                         at = {e.globalX(), e.globalY(), e.localX(), e.localY(),
                               static_cast<double>(e.touchId())};
                     }));
    s.input.resize(500, 250, 1000, 1000);  // x factor 2, y factor 4
    const int32_t id = s.input.beginInput();
    s.input.moveTouch(id, 100, 50);
    s.input.beginTouch(id);
    s.input.process();
    // Stage (100, 50) times (2, 4) is (200, 200) in the scene; B starts at 150, which leaves (50,
    // 50) locally. The last 0 is the touch id.
    EXPECT_EQ(at, (std::vector<double>{200, 200, 50, 50, 0}));

    // Before the first resize the factors are not numbers: a move is a move to no position.
    Scene fresh;
    // A second controller on the same scene, because the Scene constructor has already resized its
    // own.
    UserInputController unsized(fresh.scene.get());
    const int32_t m = unsized.beginInput();
    unsized.moveTouch(m, 200, 200);
    unsized.process();
    EXPECT_TRUE(std::isnan(unsized.input(m)->x));
    EXPECT_EQ(unsized.input(m)->relatedObject.get(), fresh.scene.get());
}

TEST(UserInputControllerTest, SentEventsHoldAReferenceUntilTheirPass) {
    Scene s;
    const int32_t id = s.input.beginInput();
    UIEvent* e = UIEvent::Make(UIEvent::RightButtonDown, true);
    // Held to the end of the test so that refs() can be read after the controller lets go: a count
    // of 1 then means the test alone holds the event.
    e->addRef();
    s.input.sendEvent(id + 1, e);
    EXPECT_EQ(e->refs(), 1) << "no live input: no reference";
    s.input.sendEvent(id, e);
    EXPECT_EQ(e->refs(), 2);
    Strings chain;
    for (DisplayObject* n : {s.scene.get(), s.P.get(), s.B.get()}) {
        // Notes each node the event passes through, so chain shows both where it was fired and how
        // far up it went.
        n->addListener(UIEvent::RightButtonDown, EventListener::Make([&chain](UIEvent& ev) {
                           chain.push_back(ev.currentTarget()->name());
                       }));
    }
    s.input.moveTouch(id, 200, 200);  // appended: a user event is never taken over
    s.input.process();
    EXPECT_EQ(chain, Strings({"scene"})) << "fired before the move, at the scene";
    chain.clear();
    EXPECT_EQ(e->target(), s.scene.get());
    EXPECT_EQ(e->refs(), 1);
    // An event can be sent again after its pass. The input now rests at B, so this time it travels
    // from B through P to the scene.
    s.input.sendEvent(id, e);
    s.input.process();
    EXPECT_EQ(chain, Strings({"B", "P", "scene"}));
    EXPECT_EQ(e->target(), s.B.get());
    // The test never sets a position on the event; the pass fills in that of the input.
    EXPECT_EQ(e->globalX(), 200);
    EXPECT_EQ(e->refs(), 1);
    // A reset drops what pending records hold.
    s.input.sendEvent(id, e);
    s.input.reset();
    EXPECT_EQ(e->refs(), 1);
    e->removeRef();
}

TEST(UserInputControllerTest, ADisposedNodeUnderAnInputStaysReadableUntilTheInputLeavesIt) {
    // The count is static and shared with other tests, so it is set to zero before any node here
    // is made.
    eventkit::Box::Freed = 0;
    Scene s;
    const int32_t id = s.input.beginInput();
    s.pass(id, "m 200 200;");
    // A plain pointer that holds no reference. It may be read after the reset below only because
    // the input still holds the node.
    DisplayObject* b = s.B.get();
    s.B->dispose();
    s.B.reset();
    EXPECT_EQ(eventkit::Box::Freed, 0);
    EXPECT_EQ(s.input.input(id)->relatedObject.get(), b);
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(b->parent(), nullptr);
    // The disposed node has no listeners left and is in no tree: the input enters P from the
    // top of P's tree.
    EXPECT_EQ(s.pass(id, ""), Strings({"touch_change_passive(P)", "touch_enter_passive(scene)",
                                       "touch_enter_passive(P)", "touch_move_passive(P)"}));
    // Entering P replaced the input's reference to B, which was the last one, so the node is freed
    // in this pass.
    EXPECT_EQ(eventkit::Box::Freed, 1);
}

TEST(UserInputControllerTest, AListenerErrorLeavesThePassAndTheNextStartsClean) {
    Scene s;
    const int32_t id = s.input.beginInput();
    bool fail = true;
    s.B->addListener(UIEvent::TouchEnterPassive, EventListener::Make([&](UIEvent&) {
                         if (fail)
                             throw Error("enter failed");
                     }));
    // Compared again after the failed pass, to show that it left no extra reference on a node it
    // never reached.
    const int32_t qRefs = s.Q->refs();
    // The handles do not keep events alive: get() turns null once an event has gone back to its
    // pool.
    std::vector<UIEventHandle> seen;
    s.scene->addListener(UIEvent::Touch,
                         EventListener::Make([&](UIEvent& e) { seen.emplace_back(&e); }), true);
    s.input.moveTouch(id, 200, 200);
    try {
        s.input.process();
        ADD_FAILURE() << "the listener's error must leave the pass";
    } catch (const Error& err) {
        EXPECT_STREQ(err.what(), "enter failed");
    }
    s.journal.take();
    // Without at least one handle the loop below would check nothing and still succeed.
    ASSERT_FALSE(seen.empty());
    for (const UIEventHandle& h : seen)
        EXPECT_EQ(h.get(), nullptr) << "every queued event went back to its pool";
    EXPECT_EQ(s.Q->refs(), qRefs);
    fail = false;
    s.input.moveTouch(id, 550, 550);
    // Both leaves are delivered although entering B had failed: the input counted as being at B
    // before the listener threw, and the error did not undo that.
    EXPECT_EQ(s.pass(id, ""), Strings({"touch_change_passive(Q)", "touch_leave_passive(B)",
                                       "touch_leave_passive(P)", "touch_enter_passive(Q)",
                                       "touch_move_passive(Q)"}));
}

TEST(UserInputControllerTest, InputMadeDuringDispatchWaitsForTheNextPass) {
    Scene s;
    const int32_t id = s.input.beginInput();
    std::string refused;
    s.B->addListener(UIEvent::TouchBegin, EventListener::Make([&](UIEvent&) {
                         // Queued while the pass is running, so it shows up only in the next one.
                         s.input.moveTouch(id, 320, 170);
                         try {
                             // The error is caught inside the listener, since one that escaped
                             // would end the outer pass as well.
                             s.input.process();
                         } catch (const Error& err) {
                             refused = err.what();
                         }
                     }));
    // touch_begin being last shows that the move to C was not handled in this pass.
    EXPECT_EQ(s.pass(id, "m 200 200; b;").back(), "touch_begin(B)");
    EXPECT_EQ(refused, "UserInputController.process cannot run inside its own pass");
    // The script is empty because the move is already queued. The events are not passive, as the
    // press from the first pass still holds.
    EXPECT_EQ(s.pass(id, ""),
              Strings({"touch_change(C)", "touch_leave(B)", "touch_enter(C)", "touch_move(C)"}));
}

TEST(UserInputControllerTest, AResetFromAListenerLetsThePassDeliverWhatItFired) {
    Scene s;
    const int32_t id = s.input.beginInput();
    s.pass(id, "m 200 200; b;");
    // Runs in the middle of a pass, while the change and leave events of the ended input are still
    // to be delivered.
    s.B->addListener(UIEvent::TouchEnd, EventListener::Make([&](UIEvent&) { s.input.reset(); }));
    EXPECT_EQ(s.pass(id, "m 200 200; e; x;"),
              Strings({"touch_move(B)", "touch_end(B)", "touch_change_passive(scene)",
                       "touch_leave_passive(B)", "touch_leave_passive(P)"}));
    EXPECT_EQ(s.input.input(id), nullptr);
    EXPECT_EQ(s.input.beginInput(), 0);
    // The new input with id 0 inherits nothing: it is not pressed and enters from the scene.
    EXPECT_EQ(s.pass(0, "m 320 170;"),
              Strings({"touch_change_passive(C)", "touch_enter_passive(P)",
                       "touch_enter_passive(C)", "touch_move_passive(C)"}));
}

}  // namespace
}  // namespace kestrel
