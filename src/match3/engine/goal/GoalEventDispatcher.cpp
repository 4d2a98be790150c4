/*
 * Turns a piece's typed report into a goal event and runs it through the task manager before
 * returning. Each typed raise calls the sink first, then makes the record and passes it to raise,
 * which owns it from there on. The piece's static type selects the target alternative, so even a
 * null piece keeps its kind.
 */
#include "match3/engine/goal/GoalEventDispatcher.h"

#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/TaskManager.h"

namespace match3 {

void GoalEventDispatcher::raise(GoalEvent* event) {
    // The record goes back even when a receiver throws: the engine stops on the error, and
    // nothing holds the record.
    struct GiveBack {
        GoalEvent* event;
        ~GiveBack() { event->dispose(); }
    } giveBack{event};
    field_.taskManager().dispatchEvent(*event);
}

void GoalEventDispatcher::raiseChipEvent(const GoalEventType& type, Chip* chip) {
    // The sink runs before Make, so no record is out yet if it throws.
    if (sink)
        sink->onChipGoalEvent(type, chip);
    raise(GoalEvent::Make(type, chip));
}

void GoalEventDispatcher::raiseSubchipEvent(const GoalEventType& type, Subchip* subchip) {
    if (sink)
        sink->onSubchipGoalEvent(type, subchip);
    raise(GoalEvent::Make(type, subchip));
}

void GoalEventDispatcher::raiseTileEvent(const GoalEventType& type, Tile* tile) {
    if (sink)
        sink->onTileGoalEvent(type, tile);
    raise(GoalEvent::Make(type, tile));
}

void GoalEventDispatcher::raisePlateEvent(const GoalEventType& type, Plate* plate) {
    if (sink)
        sink->onPlateGoalEvent(type, plate);
    raise(GoalEvent::Make(type, plate));
}

void GoalEventDispatcher::raiseFossilEvent(const GoalEventType& type, Fossil* fossil) {
    if (sink)
        sink->onFossilGoalEvent(type, fossil);
    raise(GoalEvent::Make(type, fossil));
}

void GoalEventDispatcher::raiseComboEvent(const GoalEventType& type, ComboInstance& combo) {
    if (sink)
        sink->onComboGoalEvent(type, combo);
    // The target keeps the address of the caller's instance, not a copy, so the instance must
    // outlive the dispatch.
    raise(GoalEvent::Make(type, &combo));
}

void GoalEventDispatcher::raiseCoverEvent(const GoalEventType& type, Cover* cover,
                                          const Cover* extra) {
    if (sink)
        sink->onCoverGoalEvent(type, cover, extra);
    raise(GoalEvent::Make(type, cover, extra));
}

}  // namespace match3
