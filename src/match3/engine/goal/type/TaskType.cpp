/*
 * Turns a goal event into goal units: the base picks the hook matching the kind of the event's
 * target, and subclasses override the hooks they need. The hooks return 0 by default, so a kind
 * that is not overridden is ignored.
 */
#include "match3/engine/goal/type/TaskType.h"

#include <variant>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/GoalEventType.h"

namespace match3 {

int32_t TaskType::getCountMask() const {
    throw EngineInternalError("Task type " + className_ + " does not define count mask");
}

void TaskType::getObservedEvents(EventList&) const {
    throw EngineInternalError("Task type " + className_ + " does not define observed events");
}

int32_t TaskType::onGoalEvent(Field& field, GoalEvent& event) {
    const GoalEventType& type = *event.type;
    struct Handler {
        TaskType& self;
        Field& field;
        const GoalEventType& type;
        int32_t operator()(Chip* chip) const { return self.onChipGoalEvent(field, type, chip); }
        int32_t operator()(Subchip* subchip) const {
            return self.onSubchipGoalEvent(field, type, subchip);
        }
        int32_t operator()(Tile* tile) const { return self.onTileGoalEvent(field, type, tile); }
        int32_t operator()(Cover* cover) const { return self.onCoverGoalEvent(field, type, cover); }
        // The dispatcher raises combos by reference: the instance is always there.
        int32_t operator()(ComboInstance* combo) const {
            return self.onComboGoalEvent(field, type, *combo);
        }
        int32_t operator()(Fossil* fossil) const {
            return self.onFossilGoalEvent(field, type, fossil);
        }
        int32_t operator()(Plate* plate) const { return self.onPlateGoalEvent(field, type, plate); }
    };
    // Handler needs an overload for each alternative of target, or this does not compile.
    const int32_t value = std::visit(Handler{*this, field, type}, event.target);
    // A value of 0 leaves the event unconsumed, so a later task may still take it; a negative one
    // consumes it too.
    if (value != 0)
        event.consume();
    return value;
}

// The target grows by what the piece counts for now: a cover worth 3 units adds 3, and the base
// count adds 0.
int32_t TaskType::onGoalCoverGrows(Field&, const Cover* cover) {
    return countGoalsCover(cover);
}

int32_t TaskType::onGoalTileGrows(Field&, const Tile* tile) {
    return countGoalsTile(tile);
}

}  // namespace match3
