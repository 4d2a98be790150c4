/*
 * Steps a walker along the active character's road and leaves in the context and the cell
 * evaluations the food and blocking data that the scorer's road rules read. It runs between
 * evaluation and scoring, since it reads the blocks of the one and feeds the other.
 */
#include "match3/engine/trigger/missile/MissileRoadWalk.h"

#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/RoadWalker.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileScanContext.h"

namespace match3 {

void MissileRoadWalk::Walk(Field& field, MissileScanContext& x, int32_t pendingFood) {
    // Cleared before the early returns, so without a goal or a character food and path are both 0
    // and the scorer's food rule, which needs food below path, cannot apply.
    x.characterFood = 0;
    x.characterPath = 0;
    x.walks.clear();
    if (x.roadWalkGoalLevel <= 0)
        return;
    const CharacterChip* character = field.findActiveCharacter(nullptr);
    if (!character)
        return;
    x.characterFood = character->getFoodLevel() + character->getPendingFood() + pendingFood;
    bool open = true;
    int32_t steps = 0;
    int32_t blocked = 0;
    RoadWalker::Ptr walker = RoadWalker::TakeForCharacter(*character);
    while (steps < MaxWalkSteps && walker->step(field)) {
        ++steps;
        EngineCell* cell = field.getActiveCell(walker->row, walker->column);
        // A road that leaves the board or comes round to a cell already walked ends here.
        if (!cell || std::find(x.walks.begin(), x.walks.end(), cell) != x.walks.end())
            break;
        CellEvaluation* evaluation = x.getCellEvaluation(cell);
        if (!evaluation)
            break;
        x.walks.push_back(cell);
        if (evaluation->isBlocked(EvaluationStack::BlockWalkPath)) {
            evaluation->roadBlockedOrder = blocked++;
            open = false;
        }
        // Only cells before the first blocked one count: with the third cell blocked the path
        // stays 2, however far the walk goes on.
        if (open)
            ++x.characterPath;
        // Blocked cells get a reserve too. With food 3 the first cell gets 2 and the fourth gets
        // -1.
        evaluation->roadFoodReserve = x.characterFood - steps;
    }
}

}  // namespace match3
