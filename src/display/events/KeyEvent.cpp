/*
 * Takes keyboard events from their own free list and gives them back to it, overriding the base
 * class's pool.
 */
#include "display/events/KeyEvent.h"

#include "utils/FreeList.h"

namespace kestrel {
namespace {

uint32_t ReadGeneration(const void* event) {
    return FreeList<KeyEvent>::generationOf(static_cast<const KeyEvent*>(event));
}

}  // namespace

KeyEvent* KeyEvent::Make(std::string_view type, bool chain, const platform::KeyEvent& nativeEvent) {
    KeyEvent* event = FreeList<KeyEvent>::Shared().Take();
    event->init(type, chain);
    event->native_ = nativeEvent;
    return event;
}

void KeyEvent::dispose() {
    // Must precede Give: once given back, the event is idle and its memory may not be touched.
    clear();
    FreeList<KeyEvent>::Shared().Give(this);
}

UIEvent::GenerationReader KeyEvent::generationReader() const {
    return &ReadGeneration;
}

}  // namespace kestrel
