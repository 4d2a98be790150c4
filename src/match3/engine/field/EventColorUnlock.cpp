/*
 * Hands a mask of colours back to the field's match, generator or selection lock counts, chosen by
 * type. Processing and dropping differ only for match locks, where a drop asks for no rescan.
 */
#include "match3/engine/field/EventColorUnlock.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "utils/FreeList.h"

namespace match3 {

EventColorUnlock* EventColorUnlock::Make(int32_t colorMask, int32_t type) {
    EventColorUnlock* event = kestrel::FreeList<EventColorUnlock>::Immortal().Take();
    event->colorMask = colorMask;
    event->type = type;
    return event;
}

void EventColorUnlock::process(Match3Engine& engine, int32_t) {
    Field& field = engine.field();
    // A type outside the three matches no branch, so the event then changes no count.
    if (type == MATCH)
        field.unlockColorMatch(colorMask);
    else if (type == GENERATOR)
        field.unlockColorGenerator(colorMask);
    else if (type == SELECTION)
        field.unlockColorSelection(colorMask);
}

void EventColorUnlock::onDropped(Match3Engine& engine) {
    // The turn is over: the counts go back, and the next turn scans the board anew.
    Field& field = engine.field();
    if (type == MATCH)
        field.unlockColorMatch(colorMask, false);
    else
        process(engine, engine.timestamp());
}

void EventColorUnlock::dispose() {
    Event::dispose();
    // Only the mask is cleared; type keeps its old value in the pool until Make overwrites both.
    colorMask = 0;
    kestrel::FreeList<EventColorUnlock>::Immortal().Give(this);
}

}  // namespace match3
