/*
 * Pins down the order in which queued events run and who owns them on the way. Events sort by
 * tick, then layer, then insertion number. Some tests drive a bare EventQueue, others a KernelRig
 * whose engine runs the queue and writes a log that is compared with the expected one.
 * TestEvent::Live counts the events not yet released, so it shows whether each way out of the
 * queue gave up its reference. The remaining tests cover error texts, pooled references and the
 * post-turn delays.
 */
#include "match3/engine/event/EventQueue.h"

#include <gtest/gtest.h>

#include <tuple>

#include "error/Error.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/event/EventField.h"
#include "match3/engine/event/EventNode.h"
#include "match3/engine/event/PoolRef.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/EventCellUnlock.h"
#include "match3/engine/field/Field.h"

using namespace match3;
using namespace match3::testing;

namespace {

struct Queued {
    int32_t tick;
    int32_t layer;
    const char* label;
};

struct OrderCase {
    const char* name;
    std::vector<Queued> events;
    std::vector<std::string> expected;
};

std::vector<std::string> eventsOnly(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& e : log) {
        // rfind from position 0 can match only at the start, so this is a prefix test. "ev:high@5"
        // gives "high@5", and hook and timestamp lines are dropped.
        if (e.rfind("ev:", 0) == 0)
            out.push_back(e.substr(3));
    }
    return out;
}

TEST(EventQueueTest, RunsByTickThenLayerThenInsertion) {
    const std::vector<OrderCase> cases = {
        {"same tick and layer: insertion order",
         {{5, 50, "a"}, {5, 50, "b"}, {5, 50, "c"}},
         {"a@5", "b@5", "c@5"}},
        {"layer before insertion",
         {{5, 200, "a"}, {5, 10, "b"}, {5, 50, "c"}},
         {"b@5", "c@5", "a@5"}},
        {"tick before layer", {{9, 10, "a"}, {3, 300, "b"}, {6, 50, "c"}}, {"b@3", "c@6", "a@9"}},
        {"mixed",
         {{5, 50, "a"}, {5, 10, "b"}, {4, 300, "c"}, {5, 10, "d"}, {4, 300, "e"}},
         {"c@4", "e@4", "b@5", "d@5", "a@5"}},
        {"a dozen, heap order exercised",
         {{7, 75, "a"},
          {2, 200, "b"},
          {7, 10, "c"},
          {2, 200, "d"},
          {1, 1000, "e"},
          {7, 75, "f"},
          {3, 50, "g"},
          {2, 10, "h"},
          {7, 10, "i"},
          {1, 1000, "j"},
          {3, 50, "k"},
          {2, 100, "l"}},
         {"e@1", "j@1", "h@2", "l@2", "b@2", "d@2", "g@3", "k@3", "c@7", "i@7", "a@7", "f@7"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        KernelRig rig;
        rig.start();
        for (const Queued& q : c.events)
            rig.queue(q.tick, q.label, q.layer);
        rig.runToEnd();
        EXPECT_EQ(eventsOnly(rig.log), c.expected);
    }
}

TEST(EventQueueTest, InsertionNumbersRunOnThroughClearAndMidCascadeMovesAndRestartPerTurn) {
    EventQueue queue;
    std::vector<EventNode*> nodes;
    for (int i = 0; i < 3; ++i) {
        EventNode* node = EventNode::Make(10, TestEvent::Make(nullptr, "x"));
        queue.add(node);
        nodes.push_back(node);
    }
    EXPECT_EQ(nodes[0]->queueOrder, 0);
    EXPECT_EQ(nodes[2]->queueOrder, 2);
    // The queue releases the nodes it holds, so the pointers kept in nodes are not read after
    // this.
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EventNode* after = EventNode::Make(10, TestEvent::Make(nullptr, "y"));
    queue.add(after);
    EXPECT_EQ(after->queueOrder, 3) << "clear does not restart the counter";
    EXPECT_THROW(
        {
            try {
                // The message is checked here and the error thrown on, so that EXPECT_THROW still
                // sees its type. The node holding "y" is what makes the call fail.
                queue.initialize();
            } catch (const kestrel::Error& e) {
                EXPECT_STREQ(e.what(), "queue is not emptied before initialization");
                throw;
            }
        },
        kestrel::Error);
    queue.clear();
    queue.initialize();
    EventNode* fresh = EventNode::Make(10, TestEvent::Make(nullptr, "z"));
    queue.add(fresh);
    EXPECT_EQ(fresh->queueOrder, 0);
    queue.clear();
    // Five events were made and none is left, so clear released the events along with their nodes.
    EXPECT_EQ(TestEvent::Live, 0);

    // Through the engine: a move during a running cascade keeps the counter running; the
    // next fresh turn restarts it.
    KernelRig rig;
    rig.start();
    // Sets the counter to 0, whatever starting the rig used up, so that the exact numbers below
    // hold. It needs an empty queue.
    rig.engine.queue().initialize();
    rig.queue(100, "early");
    rig.queue(200, "late");
    // Stops short of tick 100, so both events are still queued and the next turn joins a running
    // cascade.
    EXPECT_EQ(rig.engine.simulate(50), Match3Engine::SimulationOk);
    rig.engine.beginNextTurn();
    // order() is the number the next event will get: "early" took 0 and "late" took 1.
    EXPECT_EQ(rig.engine.queue().order(), 2);
    rig.queue(100, "joined");
    EXPECT_EQ(rig.engine.queue().order(), 3);
    rig.runToEnd();
    EXPECT_EQ(eventsOnly(rig.log),
              (std::vector<std::string>{"early@100", "joined@100", "late@200"}));
    // Here the cascade has run out and the queue is empty, so the same call starts the count
    // again.
    rig.engine.beginNextTurn();
    EXPECT_EQ(rig.engine.queue().order(), 0);
}

TEST(EventQueueTest, LowerLayerQueuedDuringTheBatchJoinsItAfterThePostProcessing) {
    KernelRig rig;
    rig.start();
    // The expected log below includes the hook lines, so the hooks must write them.
    rig.hooks.quiet = false;
    rig.queue(5, "high", Event::LAYER_UNLOCK, [&rig](Match3Engine& engine) {
        engine.queueEvent(5, TestEvent::Make(&rig.log, "low", Event::LAYER_FALL));
        engine.queueEvent(5, TestEvent::Make(&rig.log, "same", Event::LAYER_UNLOCK));
        engine.queueEvent(6, TestEvent::Make(&rig.log, "next"));
    });
    // Drops what was logged before the simulation, since the whole log is compared and not just
    // the events.
    rig.log.clear();
    // Reaching tick 6 is logged, but the run stops there before the events of that tick, so "next"
    // is missing from the expected log.
    rig.engine.simulate(6);
    // The lower layer runs as soon as the layer that queued it is post-processed; the higher
    // layer then comes back within the same batch.
    const std::vector<std::string> expected = {
        "hook:fullscan",    "onTimestamp(5)",        "ev:high@5", "hook:postProcessLayer",
        "ev:low@5",         "hook:postProcessLayer", "ev:same@5", "hook:postProcessLayer",
        "hook:processTick", "onTimestamp(6)"};
    EXPECT_EQ(rig.log, expected);
}

TEST(EventQueueTest, CancellingARunningEventDoesNothingAndAQueuedOneIsReleased) {
    KernelRig rig;
    rig.start();
    TestEvent* later = TestEvent::Make(&rig.log, "later");
    rig.engine.queueEvent(50, later);
    // Declared before it is assigned because the callback captures it by reference and uses it
    // only once the event runs.
    TestEvent* self = nullptr;
    self = TestEvent::Make(&rig.log, "self", Event::LAYER_NORMAL, true, [&](Match3Engine&) {
        // The event has already left the queue when its callback runs, which is why the removal on
        // the next line has nothing to do.
        EXPECT_FALSE(self->isQueued());
        self->removeFromQueue();
        later->removeFromQueue();
    });
    rig.engine.queueEvent(10, self);
    // Counted with both events alive. "self" is released after it has run and "later" when it is
    // cancelled, which makes the two fewer expected at the end.
    const int live = TestEvent::Live;
    rig.runToEnd();
    EXPECT_EQ(eventsOnly(rig.log), std::vector<std::string>{"self@10"});
    EXPECT_EQ(TestEvent::Live, live - 2);
}

TEST(EventQueueTest, ErrorTexts) {
    EventQueue queue;
    TestEvent* event = TestEvent::Make(nullptr, "x");
    queue.add(EventNode::Make(3, event));
    try {
        // The queue holds the only reference, so dropping it leads to a disposal, which is refused
        // while the event is still queued.
        event->removeRef();
        ADD_FAILURE() << "disposing a queued event must fail";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "invalid dispose call");
    }
    // Puts back the reference taken above, so that clear has one to release.
    event->addRef();
    queue.clear();

    // Unqueued events made only to ask their layer are released by a reference round trip.
    const auto release = [](Event* e) {
        // A new event has no reference yet, so the count goes from 0 to 1 and back, and the return
        // to 0 disposes of it.
        e->addRef();
        e->removeRef();
    };
    // Make accepts an unknown kind; it is getLayer that rejects it.
    EventField* invalid = EventField::Make(9);
    try {
        invalid->getLayer();
        ADD_FAILURE();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "invalid event type");
    }
    release(invalid);
    const std::pair<int32_t, int32_t> fieldLayers[] = {
        {EventField::GlobalLockEnd, Event::LAYER_UNLOCK},
        {EventField::LiquidIncrease, Event::LAYER_NORMAL},
        {EventField::ClamToggle, Event::LAYER_CLAM_TOGGLE},
        {EventField::JewelToggle, Event::LAYER_JEWEL_TOGGLE}};
    for (const auto& [kind, layer] : fieldLayers) {
        EventField* e = EventField::Make(kind);
        EXPECT_EQ(e->getLayer(), layer);
        release(e);
    }
    EventCellUnlock* unlock = EventCellUnlock::Make(nullptr, 3);
    EXPECT_THROW(unlock->getLayer(), kestrel::Error);
    release(unlock);
    EventCellUnlock* through = EventCellUnlock::Make(nullptr, EventCellUnlock::Through);
    EXPECT_EQ(through->getLayer(), Event::LAYER_FALL);
    release(through);

    // A node that lost its event: the batch's assertion.
    KernelRig rig;
    rig.start();
    TestEvent* lost = TestEvent::Make(nullptr, "lost");
    EventNode* node = EventNode::Make(4, lost);
    rig.engine.queue().add(node);
    // The node stays in the queue without its event, and the batch at tick 4 then comes upon it.
    node->extractEvent();
    rig.queue(8, "keeps the turn alive");
    try {
        rig.engine.simulate(10);
        ADD_FAILURE();
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.code(), "assertion_failed");
        EXPECT_EQ(e.why(), "invalid event in queue");
    }
}

// Nodes are indexed by insertion and not by place in the heap, so index 4 is tick 7 wherever the
// heap has put it. Disposing of a queued node also takes it out of the queue.
TEST(EventQueueTest, RemovingFromTheMiddleKeepsTheHeapOrder) {
    EventQueue queue;
    std::vector<EventNode*> nodes;
    const int32_t ticks[] = {8, 3, 9, 1, 7, 4, 6, 2, 5};
    for (int32_t t : ticks) {
        nodes.push_back(EventNode::Make(t, TestEvent::Make(nullptr, "n")));
        queue.add(nodes.back());
    }
    nodes[4]->dispose();  // tick 7
    nodes[1]->dispose();  // tick 3
    std::vector<int32_t> out;
    while (EventNode* n = queue.removeMin()) {
        out.push_back(n->timestamp);
        // removeMin hands the node over to the caller, who must dispose of it; that releases its
        // event too.
        n->dispose();
    }
    EXPECT_EQ(out, (std::vector<int32_t>{1, 2, 4, 5, 6, 8, 9}));
    EXPECT_EQ(TestEvent::Live, 0);
}

// The drop at the end of a turn releases events from the end of the queue's array, so the
// array's layout is part of the order: it stays that of a plain binary heap sifting by swaps,
// checked against one after every add, removal of the root and removal from the middle, through
// both ways in (a node, or an event and its tick) and both ways out (the node, or the event).
TEST(EventQueueTest, TheArrayKeepsThePlainBinaryHeapLayout) {
    // Mirrors the queue's sort key. The insertion number differs for each event, as the counter is
    // not restarted during the loop, so no two keys are equal and the layout never depends on how
    // a tie is broken.
    struct Key {
        int32_t tick;
        int32_t layer;
        int32_t order;
        bool operator<(const Key& o) const {
            return std::tie(tick, layer, order) < std::tie(o.tick, o.layer, o.order);
        }
        bool operator==(const Key& o) const = default;
    };
    std::vector<Key> model;
    // The parent of slot i is (i - 1) / 2, so a new key in slot 5 is compared with slot 2 and then
    // slot 0, stopping at the first parent that is not larger.
    const auto siftUp = [&model](size_t i) {
        while (i > 0 && model[i] < model[(i - 1) / 2]) {
            std::swap(model[i], model[(i - 1) / 2]);
            i = (i - 1) / 2;
        }
    };
    const auto siftDown = [&model](size_t i) {
        for (;;) {
            // Picks the smallest of the slot and its children. Slot 1 has children 3 and 4; those
            // past the end are skipped, which also makes the call harmless on an empty model.
            size_t best = i;
            for (size_t child : {2 * i + 1, 2 * i + 2}) {
                if (child < model.size() && model[child] < model[best])
                    best = child;
            }
            if (best == i)
                return;
            std::swap(model[i], model[best]);
            i = best;
        }
    };
    const auto keyOf = [](const EventNode* n) {
        return Key{n->timestamp, n->layer(), n->queueOrder};
    };

    EventQueue queue;
    queue.initialize();
    // A fixed start makes each run repeat the same steps, so a failing step number can be
    // reproduced. The unsigned arithmetic wraps, and the draw comes from the upper 16 bits.
    uint32_t state = 12345;
    const auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const int32_t layers[] = {-5, 0, 10, 300, 1000};
    for (int step = 0; step < 600; ++step) {
        const uint32_t op = next(10);
        // Six draws in ten add, so the heap tends to grow, and an empty model forces an add
        // because the other branches need an element.
        if (op < 6 || model.empty()) {
            // Ticks run from -3 to 6 and there are five layers, so equal ticks and layers come up
            // often and the insertion number has to decide.
            const int32_t tick = static_cast<int32_t>(next(10)) - 3;
            TestEvent* event = TestEvent::Make(nullptr, "n", layers[next(5)]);
            if (op % 2 == 0)
                queue.add(EventNode::Make(tick, event));
            else
                queue.add(tick, event);
            ASSERT_EQ(event->refs(), 1);
            model.push_back(keyOf(event->node));
            siftUp(model.size() - 1);
        } else if (op < 9) {
            if (op == 7) {
                queue.removeMin()->dispose();
            } else {
                Event* event = queue.takeMin();
                ASSERT_EQ(event->node, nullptr);
                ASSERT_EQ(event->refs(), 1) << "the queue's reference is handed over";
                event->removeRef();
            }
            // Removes the root as the queue does: the last key takes its slot and sinks. With one
            // key left this assigns it to itself and then empties the model.
            model.front() = model.back();
            model.pop_back();
            siftDown(0);
        } else {
            const size_t index = next(static_cast<uint32_t>(model.size()));
            queue.getEventsUnordered()[index]->dispose();
            // Taken out as the queue does: moved to the root as if it came first, then removed
            // there.
            for (size_t i = index; i > 0; i = (i - 1) / 2)
                std::swap(model[i], model[(i - 1) / 2]);
            model.front() = model.back();
            model.pop_back();
            siftDown(0);
        }
        std::vector<Key> actual;
        for (const EventNode* n : queue.getEventsUnordered())
            actual.push_back(keyOf(n));
        ASSERT_EQ(actual, model) << "step " << step;
        // Each node must know its own slot after every move, since a removal from the middle
        // starts from the node.
        for (size_t i = 0; i < queue.getEventsUnordered().size(); ++i)
            ASSERT_EQ(queue.getEventsUnordered()[i]->queueIndex, static_cast<int32_t>(i));
    }
    queue.clear();
    EXPECT_EQ(TestEvent::Live, 0);
}

TEST(EventQueueTest, PoolRefForgetsARecycledEvent) {
    EventCellUnlock* first = EventCellUnlock::Make(nullptr);
    PoolRef<EventCellUnlock> ref = first;
    EXPECT_EQ(ref.get(), first);
    first->addRef();
    first->removeRef();  // back to the pool
    EventCellUnlock* second = EventCellUnlock::Make(nullptr);
    // The address is the same, so comparing pointers could not tell the two uses apart; the
    // reference must still come back null.
    EXPECT_EQ(second, first) << "the pool hands the same object out again";
    EXPECT_EQ(ref.get(), nullptr);
    second->addRef();
    second->removeRef();
}

TEST(EventQueueTest, PostTurnStepperHandsOutDelaysAndOneTag) {
    KernelRig rig;
    rig.start();
    rig.engine.field().setNextTag(1);
    PostTurnQueue stepper(rig.engine.field());
    stepper.reset(150);
    EXPECT_TRUE(stepper.isEmpty());
    // The first delay is 0 and each further call adds the step given to reset: 0, 150, 300.
    EXPECT_EQ(stepper.takeNextDelay(), 0);
    EXPECT_FALSE(stepper.isEmpty());
    EXPECT_EQ(stepper.takeNextDelay(), 150);
    EXPECT_EQ(stepper.takeNextDelay(), 300);
    EXPECT_EQ(stepper.tag(), 1);
    EXPECT_EQ(stepper.tag(), 1);
    stepper.reset(0);
    stepper.takeNextDelay();
    // With a step of 0 a delay has been taken, yet the stepper still counts as empty.
    EXPECT_TRUE(stepper.isEmpty());
    // A reset leads to a new tag, while the repeated calls above shared one.
    EXPECT_EQ(stepper.tag(), 2);
}

}  // namespace
