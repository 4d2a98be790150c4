// Score, goals and tasks of the field: goal counts over regions and the character chips.

#include <algorithm>
#include <cstdint>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/goal/IGoalCounter.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/level/Side.h"

namespace match3 {

// Passes score changes on to the engine, its script and the listener, and answers goal questions
// by walking a rectangle of positions. The two yes-or-no checks give the task manager's counter to
// countGoalsInRegion and test whether the sum is above zero; countGoals runs the same walk with
// the caller's counter over the active frame. Cells and plates supply the amounts, and the walk
// only adds them up.
int32_t Field::addScore(int32_t count, const GoalEventType* reason, const EngineObject* source,
                        const EngineObject* extra) {
    // The engine's total is raised first, so the script sees the new score, while the listener
    // gets just the change.
    engine_.addToScore(count);
    engine_.script().onScore(engine_.score());
    listener().onScoreChanged(source, extra, reason, count);
    return count;
}

bool Field::hasGoals() {
    return countGoals(taskManager().counterHasGoal()) > 0;
}

int32_t Field::countGoals(IGoalCounter& counter) {
    return countGoalsInRegion(counter, activeFrame, activeFrame);
}

bool Field::hasGoalsInRegion(const FieldFrame& checkFrame, const FieldFrame& fieldFrame) {
    return countGoalsInRegion(taskManager().counterHasGoal(), checkFrame, fieldFrame) > 0;
}

// checkFrame limits which positions are walked. fieldFrame limits nothing here and is only handed
// to each cell's own count.
int32_t Field::countGoalsInRegion(IGoalCounter& counter, const FieldFrame& checkFrame,
                                  const FieldFrame& fieldFrame) {
    if (checkFrame.isEmpty())
        return 0;
    // The walk is clipped to the positions that can hold something: every cell, and every
    // position whose left or top border exists (a border is kept under the cell to its left
    // or above it).
    FieldFrame extent;
    for (const EngineCell* cell : cellSet.allCells())
        extent.extend(cell->row, cell->column);
    for (const EngineBorder* border : borderSet.allBorders()) {
        // A vertical border at (2, 3) is the left border of (2, 4), so the extent grows to column
        // 4. The INT32_MAX tests keep the + 1 from overflowing.
        if (border->vertical() && border->column() < INT32_MAX)
            extent.extend(border->row(), border->column() + 1);
        else if (!border->vertical() && border->row() < INT32_MAX)
            extent.extend(border->row() + 1, border->column());
    }
    if (extent.isEmpty())
        return 0;
    const int32_t minRow = std::max(checkFrame.minRow, extent.minRow);
    const int32_t maxRow = std::min(checkFrame.maxRow, extent.maxRow);
    const int32_t minColumn = std::max(checkFrame.minColumn, extent.minColumn);
    const int32_t maxColumn = std::min(checkFrame.maxColumn, extent.maxColumn);
    if (minRow > maxRow || minColumn > maxColumn)
        return 0;
    int32_t sum = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Both loops leave by an equality test before the increment, so a frame that ends at
        // INT32_MAX neither overflows nor runs forever.
        for (int32_t r = minRow;; ++r) {
            for (int32_t c = minColumn;; ++c) {
                if (pass == 0) {
                    if (EngineCell* cell = getAnyCell(r, c))
                        sum += cell->countGoals(*this, counter, fieldFrame);
                } else {
                    // Looking only left and up counts a plate between two walked positions once.
                    for (const Side* side : {&Side::Left, &Side::Top}) {
                        EngineBorder* border = getAnyBorder(r, c, *side);
                        if (border && border->plate())
                            sum += counter.countGoalsPlate(border->plate());
                    }
                }
                if (c == maxColumn)
                    break;
            }
            if (r == maxRow)
                break;
        }
    }
    return sum;
}

// The first match in list order wins. A cell without a chip is passed over, since dynamic_cast of
// null gives null.
CharacterChip* Field::findActiveCharacter(const Character*) const {
    for (EngineCell* cell : activeCells) {
        if (auto* character = dynamic_cast<CharacterChip*>(cell->currentChip))
            return character;
    }
    return nullptr;
}

CharacterChip* Field::findAnyCharacter(const Character*) const {
    for (EngineCell* cell : cellSet.allCells()) {
        if (auto* character = dynamic_cast<CharacterChip*>(cell->currentChip))
            return character;
    }
    return nullptr;
}

void Field::completeTask(GoalTask* task) {
    engine_.taskList().removeTask(task);
}

}  // namespace match3
