/*
 * Ties an event to its queue entry and undoes that tie, keeping three things in step: the node's
 * place in the heap, the pointers both ways and the queue's one reference.
 */
#include "match3/engine/event/EventNode.h"

#include "match3/engine/event/Event.h"
#include "match3/engine/event/EventQueue.h"
#include "utils/FreeList.h"

namespace match3 {

EventNode* EventNode::Make(int32_t timestamp, Event* event) {
    EventNode* node = kestrel::FreeList<EventNode>::Immortal().Take();
    node->bind(timestamp, event);
    node->queueOrder = 0;
    node->queueIndex = -1;
    node->queue_ = nullptr;
    return node;
}

void EventNode::dispose() {
    if (queue_) {
        queue_->remove(this);
        queue_ = nullptr;
    }
    if (Event* event = event_) {
        // Both pointers are cleared before removeRef, since a last reference runs the event's
        // dispose, which must find no node.
        event_ = nullptr;
        event->node = nullptr;
        event->removeRef();
    }
    kestrel::FreeList<EventNode>::Immortal().Give(this);
}

Event* EventNode::extractEvent() {
    Event* event = event_;
    event_ = nullptr;
    if (event) {
        event->node = nullptr;
        event->removeRef();
    }
    return event;
}

}  // namespace match3
