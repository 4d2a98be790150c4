/*
 * Each event hands its chip to the fall step that matches its type. The event is unlinked first,
 * so during that step the chip's list no longer holds it.
 */
#include "match3/engine/field/chip/EventChipFall.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "utils/FreeList.h"

namespace match3 {

void EventChipFall::process(Match3Engine& engine, int32_t) {
    // Read before extract, which clears the binding; an event without a chip does nothing.
    Chip* c = chip;
    extract();
    if (!c)
        return;
    Field& field = engine.field();
    switch (type) {
        case ChangeCell:
            c->fallChangeCell(field);
            break;
        case FinishFall:
            c->fallFinish(field);
            if (engine.reporting())
                engine.listener().onChipFallEnds(c);
            break;
        default:
            c->moveFrameFinish(field, cell_);
            break;
    }
}

void EventChipFall::onDropped(Match3Engine& engine) {
    // Dropping a cell change or a fall end must not leave the chip half-way, so those complete the
    // fall at once. An in-place move needs only the base handling.
    if (type == FinishMoveFrame || !chip) {
        EventChip::onDropped(engine);
        return;
    }
    Chip* c = chip;
    extract();
    c->completeFall(engine.field());
}

// Make sets the type and both cells again, so they are left as they are.
void EventChipFall::dispose() {
    EventChip::dispose();
    kestrel::FreeList<EventChipFall>::Immortal().Give(this);
}

}  // namespace match3
