/*
 * Scores walking steps by event alone, while the remaining count looks at food chips.
 */
#include "match3/engine/goal/type/instances/TaskTypeWalk.h"

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/goal/GoalEventType.h"

namespace match3 {

void TaskTypeWalk::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::CharacterWalks);
}

int32_t TaskTypeWalk::countGoalsChip(const Chip* chip) {
    return chip && chip->isFood() ? 1 : 0;
}

// The chip is ignored, so a step gives 1 even with a null chip.
int32_t TaskTypeWalk::onChipGoalEvent(Field&, const GoalEventType& kind, const Chip*) {
    return &kind == &GoalEventType::CharacterWalks ? 1 : 0;
}

}  // namespace match3
