/*
 * Gives events their do-nothing defaults and keeps the two-way link between an event and its node
 * consistent on cancel and dispose.
 */
#include "match3/engine/event/Event.h"

#include "error/Error.h"
#include "match3/engine/event/EventNode.h"

namespace match3 {

void Event::process(Match3Engine&, int32_t) {}

void Event::onDropped(Match3Engine&) {}

void Event::removeFromQueue() {
    if (node)
        node->dispose();
}

int32_t Event::getTimestamp() const {
    return node ? node->timestamp : 0;
}

void Event::forgetNode() {
    if (node->queue())
        throw kestrel::Error("invalid dispose call");
    // Only pointers are cut here: the last reference is already gone, so none is released.
    node->forgetEvent();
    node = nullptr;
}

}  // namespace match3
