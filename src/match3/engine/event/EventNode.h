#pragma once
// One queued entry of the event queue: the event, its tick, its insertion number and its
// layer (read once, when queued). Nodes are pooled in one class-wide free list.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class EventQueue;

class EventNode {
public:
    // A node from the free list holding the event at the tick; the event gets one reference
    // (the queue's) and points back to the node.
    static EventNode* Make(int32_t timestamp, Event* event);

    // Leaves the queue (if queued), releases the event's reference (if it holds one) and goes
    // back to the free list.
    void dispose();
    // Detaches the event for processing: the event forgets the node and loses the queue's
    // reference (the caller holds its own).
    Event* extractEvent();
    // The event was disposed while bound to this node; only drop the pointer.
    void forgetEvent() { event_ = nullptr; }

    Event* event() const { return event_; }
    int32_t layer() const { return layer_; }
    EventQueue* queue() const { return queue_; }

    int32_t timestamp = 0;
    int32_t queueOrder = 0;
    int32_t queueIndex = -1;

private:
    friend class EventQueue;
    // The event, its tick and its keys on a node fresh from the pool; the queue fields are the
    // caller's (the queue sets them as it takes the node in).
    void bind(int32_t timestamp, Event* event) {
        this->timestamp = timestamp;
        event_ = event;
        layer_ = event->getLayer();
        // Flipping the sign bits makes the unsigned order of each half that of the signed value.
        tickAndLayer_ = static_cast<uint64_t>(static_cast<uint32_t>(timestamp) ^ 0x80000000u)
                            << 32 |
                        (static_cast<uint32_t>(layer_) ^ 0x80000000u);
        event->node = this;
        event->addRef();
    }

    int32_t layer_ = 0;
    // The tick and the layer in one number that orders as the pair does, so that the heap
    // compares one word before it falls back to the insertion number.
    uint64_t tickAndLayer_ = 0;
    EventQueue* queue_ = nullptr;
    Event* event_ = nullptr;
};

}  // namespace match3
