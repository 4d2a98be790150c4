/*
 * Counts fossils one by one or by size, and uses the same number again when a fossil is collected.
 */
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/TaskTypeFossil.h"
#include "match3/level/fossil/FossilType.h"

namespace match3 {

void TaskTypeFossil::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::FossilInstanceCollected);
}

int32_t TaskTypeFossil::countGoalsFossil(const Fossil* fossil) {
    if (!fossil)
        return 0;
    if (type != COUNT_CELLS)
        return 1;
    // The type's score takes precedence over the real cell count: with a score of 4, collecting
    // the fossil gives 4 even if numCells differs.
    return fossil->type ? fossil->type->score : fossil->numCells();
}

int32_t TaskTypeFossil::onFossilGoalEvent(Field&, const GoalEventType& kind, const Fossil* fossil) {
    return &kind == &GoalEventType::FossilInstanceCollected ? countGoalsFossil(fossil) : 0;
}

}  // namespace match3
