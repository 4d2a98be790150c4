/*
 * Takes wheel events from their own free list, fills in the delta and gives them back after
 * clearing them.
 */
#include "display/events/MouseWheelEvent.h"

#include "utils/FreeList.h"

namespace kestrel {
namespace {

uint32_t ReadGeneration(const void* event) {
    return FreeList<MouseWheelEvent>::generationOf(static_cast<const MouseWheelEvent*>(event));
}

}  // namespace

MouseWheelEvent* MouseWheelEvent::Make(std::string_view type, bool chain, double delta) {
    MouseWheelEvent* event = FreeList<MouseWheelEvent>::Shared().Take();
    event->init(type, chain);
    event->delta_ = delta;
    return event;
}

void MouseWheelEvent::dispose() {
    clear();
    FreeList<MouseWheelEvent>::Shared().Give(this);
}

// Has to name the same pool as Make and dispose, since handles read the slot's generation through
// it.
UIEvent::GenerationReader MouseWheelEvent::generationReader() const {
    return &ReadGeneration;
}

}  // namespace kestrel
