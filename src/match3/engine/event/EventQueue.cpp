/*
 * Keeps the heap array and each node's queueIndex in step, so that a node can be taken out from
 * any position without a search. Nodes enter through add, which numbers them, and leave through
 * the root or, when the queue is emptied, from the end of the array.
 */
#include "match3/engine/event/EventQueue.h"

#include "error/Error.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/event/EventNode.h"
#include "utils/FreeList.h"

namespace match3 {

EventQueue::EventQueue() : nodes_(kestrel::FreeList<EventNode>::Immortal()) {}

void EventQueue::initialize() {
    if (!events_.empty())
        throw kestrel::Error("queue is not emptied before initialization");
    order_ = 0;
}

void EventQueue::appendGrowing(EventNode* node) {
    events_.push_back(node);
}

void EventQueue::add(EventNode* node) {
    node->queue_ = this;
    // Nodes with equal tick and layer run in the order of this number.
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

void EventQueue::remove(EventNode* node) {
    const int32_t index = node->queueIndex;
    // A node that is not at the place it claims is not in this heap, so removing it twice does
    // nothing.
    if (index < 0 || static_cast<size_t>(index) >= events_.size() || events_[index] != node)
        return;
    // Keys are ignored on the way up: from index 4, the node at 1 moves to 4, the root moves to 1
    // and this node becomes the root that removeMin takes.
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
        // Taking the last entry leaves a valid heap, so onDropped may cancel other queued events
        // meanwhile.
        EventNode* node = events_.back();
        events_.pop_back();
        node->queueIndex = -1;
        node->queue_ = nullptr;
        Event* event = node->event_;
        node->event_ = nullptr;
        // With its queue and event pointers cleared, the node only goes back to its pool; the
        // event's reference is still held here.
        node->dispose();
        if (!event)
            continue;
        // From here removeFromQueue on this event does nothing, even when called from its own
        // onDropped.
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

}  // namespace match3
