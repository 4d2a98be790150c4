#pragma once
// The engine's priority queue of timed events: a binary min-heap of nodes ordered by tick,
// then layer, then insertion number. The insertion number restarts with every fresh turn
// (initialize) and runs on otherwise, through moves made mid-cascade and through clear, so
// the order is total and reproducible.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/event/EventNode.h"
#include "utils/FreeList.h"

namespace match3 {

class Event;
class EventNode;
class Match3Engine;

class EventQueue {
public:
    EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Raises "queue is not emptied before initialization" when nodes remain; else restarts
    // the insertion counter at 0.
    void initialize();
    void add(EventNode* node);
    // Queues the event at the tick through a node from the pool (as EventNode::Make then add).
    // Inline: every timed event of the engine comes through it.
    void add(int32_t timestamp, Event* event);
    EventNode* getMin() const { return events_.empty() ? nullptr : events_.front(); }
    // Removes and returns the root; nullptr when empty.
    EventNode* removeMin();
    // Removes the root of a queue that is not empty and hands over its event with the queue's
    // reference, the event forgetting the node; the node goes back to its pool. Inline: the
    // event loop takes every event through it.
    Event* takeMin();
    // Takes the node out from any position.
    void remove(EventNode* node);
    bool isEmpty() const { return events_.empty(); }
    const std::vector<EventNode*>& getEventsUnordered() const { return events_; }
    // Whether any queued event keeps the turn alive; scans the array without ordering it.
    bool hasSimulationEvents() const;
    // Releases every queued event and node, from the end of the array; the insertion counter
    // runs on.
    void clear();
    // As clear, but each event is told onDropped first, so it releases what it holds. Events
    // that a dropped event cancels on the way leave the queue as usual.
    void drop(Match3Engine& engine);
    int32_t order() const { return order_; }

    // a before b: earlier tick, then lower layer, then lower insertion number.
    static bool Before(const EventNode* a, const EventNode* b) {
        if (a->tickAndLayer_ != b->tickAndLayer_)
            return a->tickAndLayer_ < b->tickAndLayer_;
        return a->queueOrder < b->queueOrder;
    }

private:
    void release(Match3Engine* engine);
    void place(EventNode* node, size_t index);
    // Appends the node and sifts it up to its place.
    void push(EventNode* node);
    // Out of line, so that a push with room in the array saves no registers for the
    // reallocation.
    [[gnu::noinline]] void appendGrowing(EventNode* node);
    // Takes the last node off the array and puts it in the root's place, sifted down.
    void popRoot();
    // Fills the empty root with the last node, taken off the array.
    void refillRoot(EventNode* last);
    // Moves the node to the root as if it came before every other node.
    void liftToRoot(size_t index);
    // Moves the node at the index up past each parent it comes before.
    void siftUp(EventNode* node, size_t index);

    // The nodes' pool, read once: its accessor tests a guard at every call.
    kestrel::FreeList<EventNode>& nodes_;
    int32_t order_ = 0;
    std::vector<EventNode*> events_;
};

inline void EventQueue::place(EventNode* node, size_t index) {
    events_[index] = node;
    node->queueIndex = static_cast<int32_t>(index);
}

// The sifts and the root's removal are inlined into their few callers: every queued event
// goes through one of each.
[[gnu::always_inline]] inline void EventQueue::siftUp(EventNode* node, size_t index) {
    EventNode** const events = events_.data();
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        if (!Before(node, events[parent]))
            break;
        place(events[parent], index);
        index = parent;
    }
    place(node, index);
}

[[gnu::always_inline]] inline void EventQueue::push(EventNode* node) {
    if (events_.size() == events_.capacity()) [[unlikely]]
        appendGrowing(node);
    else
        events_.push_back(node);
    siftUp(node, events_.size() - 1);
}

[[gnu::always_inline]] inline void EventQueue::add(int32_t timestamp, Event* event) {
    EventNode* node = nodes_.Take();
    node->bind(timestamp, event);
    node->queue_ = this;
    node->queueOrder = order_++;
    push(node);
}

[[gnu::always_inline]] inline void EventQueue::refillRoot(EventNode* last) {
    // The last node stays out of the array until its place is found. The earlier children move
    // up into the hole all the way to a leaf, then the ones the last node comes before move
    // back down: the keys along that path grow and are all different, so it lands where
    // sifting it down from the root step by step would leave it, for about half the
    // comparisons (a node taken from the end of the array belongs near the leaves). The walk
    // tests for a second child only at its last step.
    EventNode** const events = events_.data();
    const size_t n = events_.size();
    size_t hole = 0;
    size_t right = 2;
    while (right < n) {
        EventNode* const left = events[right - 1];
        EventNode* const other = events[right];
        const bool takeRight = Before(other, left);
        place(takeRight ? other : left, hole);
        hole = takeRight ? right : right - 1;
        right = 2 * hole + 2;
    }
    if (right == n) {
        place(events[n - 1], hole);
        hole = n - 1;
    }
    siftUp(last, hole);
}

[[gnu::always_inline]] inline void EventQueue::popRoot() {
    EventNode* last = events_.back();
    events_.pop_back();
    if (!events_.empty())
        refillRoot(last);
}

[[gnu::always_inline]] inline Event* EventQueue::takeMin() {
    EventNode* root = events_.front();
    popRoot();
    // What dispose does for a node out of the queue once its event is taken; its own fields
    // are set again when the pool hands it out.
    Event* event = root->event_;
    if (event)
        event->node = nullptr;
    nodes_.Give(root);
    return event;
}

}  // namespace match3
