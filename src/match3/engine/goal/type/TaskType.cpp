#include "match3/engine/goal/type/TaskType.h"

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
    int32_t value = 0;
    switch (event.kind) {
    case GoalEvent::Target::Chip:
        value = onChipGoalEvent(field, type, event.chip());
        break;
    case GoalEvent::Target::Subchip:
        value = onSubchipGoalEvent(field, type, event.subchip());
        break;
    case GoalEvent::Target::Tile:
        value = onTileGoalEvent(field, type, event.tile());
        break;
    case GoalEvent::Target::Cover:
        value = onCoverGoalEvent(field, type, event.cover());
        break;
    case GoalEvent::Target::Combo:
        value = onComboGoalEvent(field, type, *event.combo());
        break;
    case GoalEvent::Target::Fossil:
        value = onFossilGoalEvent(field, type, event.fossil());
        break;
    case GoalEvent::Target::Plate:
        value = onPlateGoalEvent(field, type, event.plate());
        break;
    default:
        throw EngineInternalError("Task type " + className_ + " (" + id_ +
                                  ") does not process event " + std::string(type.id));
    }
    if (value != 0)
        event.consume();
    return value;
}

int32_t TaskType::onGoalCoverGrows(Field&, const Cover* cover) {
    return countGoalsCover(cover);
}

int32_t TaskType::onGoalTileGrows(Field&, const Tile* tile) {
    return countGoalsTile(tile);
}

}  // namespace match3
