/*
 * Renumbers drill priorities so that one drill can take a chosen place in its colour's order. The
 * work runs in two passes: the active cell set is visited to collect the positions of the
 * same-coloured drills, then each position is looked up again, shifted if needed and reported
 * through the cell primitives. The moved drill gets its number last. A missing cell set,
 * primitives object or drill data ends the move before anything changes.
 */
#include "match3/editor/canvas/tool/PriorityInserter.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellSet.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeDrill.h"

namespace match3 {

namespace {

// The static_cast relies on the id check; a null cover or one of another type gives null.
const CoverTypeDrill* DrillKind(const CoverTemplate* cover) {
    return cover && cover->type->id() == CoverType::ID_DRILL
               ? static_cast<const CoverTypeDrill*>(cover->type)
               : nullptr;
}

}  // namespace

void PriorityInserter::move(CanvasField& canvas, int32_t row, int32_t column, int32_t target) {
    CellSet* cells = canvas.getActiveCellSet();
    CanvasCellPrimitives* primitives = canvas.cellPrimitives;
    const Cell* cell = canvas.getCellAtIfExist(row, column);
    const CoverTemplate* drill = cell ? cell->covers.find(CoverLayer::Drill) : nullptr;
    const CoverTypeDrill* kind = DrillKind(drill);
    auto* data = kind ? dynamic_cast<CoverDataDrill*>(drill->data) : nullptr;
    if (!cells || !primitives || !data)
        return;
    const int32_t start = data->priority;
    const Color& color = kind->color();
    // Positions first, changes after: a report may change the set being visited.
    others_.clear();
    cells->visit([&](int32_t r, int32_t c, Cell& other) {
        if (r == row && c == column)
            return;
        const CoverTemplate* cover = other.covers.find(CoverLayer::Drill);
        const CoverTypeDrill* otherKind = DrillKind(cover);
        // Colours are compared by address, so two kinds match when they refer to the same Color
        // object.
        if (otherKind && &otherKind->color() == &color &&
            dynamic_cast<const CoverDataDrill*>(cover->data))
            others_.emplace_back(r, c);
    });
    for (const auto& [r, c] : others_) {
        const Cell* other = canvas.getCellAtIfExist(r, c);
        const CoverTemplate* cover = other ? other->covers.find(CoverLayer::Drill) : nullptr;
        auto* otherData = cover ? dynamic_cast<CoverDataDrill*>(cover->data) : nullptr;
        if (!otherData)
            continue;
        const int32_t p = otherData->priority;
        // Moving from 2 to 4 turns 3 into 2 and 4 into 3; moving from 4 to 2 turns 2 into 3 and 3
        // into 4. Another drill that shares the start priority fits neither range and keeps its
        // number.
        if (start < p && p <= target)
            otherData->priority = p - 1;
        else if (target <= p && p < start)
            otherData->priority = p + 1;
        else
            continue;
        primitives->onCoverDataModified(r, c);
    }
    // The drill is looked up anew: the reports above ran in between.
    const Cell* moved = canvas.getCellAtIfExist(row, column);
    const CoverTemplate* cover = moved ? moved->covers.find(CoverLayer::Drill) : nullptr;
    if (auto* movedData = cover ? dynamic_cast<CoverDataDrill*>(cover->data) : nullptr) {
        movedData->priority = target;
        primitives->onCoverDataModified(row, column);
    }
}

}  // namespace match3
