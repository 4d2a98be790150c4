#include "match3/engine/event/EventQueue.h"

#include "error/Error.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/event/EventNode.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Out of line, so that a push with room in the array saves no registers for the reallocation.
[[gnu::noinline]] void AppendGrowing(std::vector<EventNode*>& events, EventNode* node) {
    events.push_back(node);
}

}  // namespace

EventQueue::EventQueue() : nodes_(kestrel::FreeList<EventNode>::Immortal()) {}

bool EventQueue::Before(const EventNode* a, const EventNode* b) {
    if (a->tickAndLayer_ != b->tickAndLayer_)
        return a->tickAndLayer_ < b->tickAndLayer_;
    return a->queueOrder < b->queueOrder;
}

void EventQueue::initialize() {
    if (!events_.empty())
        throw kestrel::Error("queue is not emptied before initialization");
    order_ = 0;
}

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
        AppendGrowing(events_, node);
    else
        events_.push_back(node);
    siftUp(node, events_.size() - 1);
}

void EventQueue::add(EventNode* node) {
    node->queue_ = this;
    node->queueOrder = order_++;
    push(node);
}

void EventQueue::add(int32_t timestamp, Event* event) {
    EventNode* node = nodes_.Take();
    node->bind(timestamp, event);
    node->queue_ = this;
    node->queueOrder = order_++;
    push(node);
}

EventNode* EventQueue::removeMin() {
    if (events_.empty())
        return nullptr;
    EventNode* root = events_.front();
    popRoot();
    root->queue_ = nullptr;
    root->queueIndex = -1;
    return root;
}

Event* EventQueue::takeMin() {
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

[[gnu::always_inline]] inline void EventQueue::popRoot() {
    EventNode* last = events_.back();
    events_.pop_back();
    if (!events_.empty())
        refillRoot(last);
}

void EventQueue::remove(EventNode* node) {
    const int32_t index = node->queueIndex;
    if (index < 0 || static_cast<size_t>(index) >= events_.size() || events_[index] != node)
        return;
    liftToRoot(static_cast<size_t>(index));
    removeMin();
}

bool EventQueue::hasSimulationEvents() const {
    for (const EventNode* node : events_) {
        if (node->event() && node->event()->isSimulationEvent())
            return true;
    }
    return false;
}

void EventQueue::clear() {
    release(nullptr);
}

void EventQueue::drop(Match3Engine& engine) {
    release(&engine);
}

void EventQueue::release(Match3Engine* engine) {
    while (!events_.empty()) {
        EventNode* node = events_.back();
        events_.pop_back();
        node->queueIndex = -1;
        node->queue_ = nullptr;
        Event* event = node->event_;
        node->event_ = nullptr;
        node->dispose();
        if (!event)
            continue;
        event->node = nullptr;
        if (engine) {
            try {
                event->onDropped(*engine);
            } catch (...) {
                // The event is out of the queue either way; the rest stays queued.
                event->removeRef();
                throw;
            }
        }
        event->removeRef();
    }
}

void EventQueue::liftToRoot(size_t index) {
    EventNode* node = events_[index];
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        place(events_[parent], index);
        index = parent;
    }
    place(node, index);
}

[[gnu::always_inline]] inline void EventQueue::refillRoot(EventNode* last) {
    // The last node stays out of the array until its place is found. The earlier children move
    // up into the hole all the way to a leaf, then the ones the last node comes before move
    // back down: the keys along that path grow and are all different, so it lands where
    // sifting it down from the root step by step would leave it, for about half the
    // comparisons (a node taken from the end of the array belongs near the leaves).
    EventNode** const events = events_.data();
    const size_t n = events_.size();
    size_t hole = 0;
    for (;;) {
        size_t child = 2 * hole + 1;
        if (child >= n)
            break;
        if (child + 1 < n && Before(events[child + 1], events[child]))
            ++child;
        place(events[child], hole);
        hole = child;
    }
    siftUp(last, hole);
}

}  // namespace match3
