/*
 * Builds up one evaluation through setters that return the record, so calls can be chained. Each
 * setter writes only its own fields, so a reset must come first or the combo, shapes and chips of
 * the last evaluation remain. Shapes come from a free list and go back to it in reset.
 */
#include "match3/engine/move/InteractEvaluation.h"

#include "match3/engine/combo/ComboResponse.h"
#include "match3/engine/move/SwapMatchShape.h"

namespace match3 {

InteractEvaluation& InteractEvaluation::GetTemp() {
    // Never destroyed: the shapes it holds at exit belong to a free list that may already be
    // gone.
    static InteractEvaluation* temp = new InteractEvaluation();
    return *temp;
}

void InteractEvaluation::reset() {
    valid = false;
    reason = nullptr;
    reasonCell1 = nullptr;
    reasonCell2 = nullptr;
    combo = nullptr;
    comboReverse = false;
    // Each pointer leaves the list before its shape is disposed, so the record never lists a shape
    // already given back.
    while (!shapes.empty()) {
        SwapMatchShape* shape = shapes.back();
        shapes.pop_back();
        shape->dispose();
    }
    activates.clear();
}

InteractEvaluation& InteractEvaluation::setSwap(int32_t row1, int32_t column1, int32_t row2,
                                                int32_t column2) {
    type = TypeSwap;
    fromRow = row1;
    fromCol = column1;
    toRow = row2;
    toCol = column2;
    return *this;
}

// The target keeps its old values: after setSwap(2, 3, 2, 4), setUse(5, 1) leaves toRow 2 and
// toCol 4, so read them only for TypeSwap.
InteractEvaluation& InteractEvaluation::setUse(int32_t row, int32_t column) {
    type = TypeUse;
    fromRow = row;
    fromCol = column;
    return *this;
}

InteractEvaluation& InteractEvaluation::reject(const MoveFailReason& why) {
    valid = false;
    // Kept by address, so the reason must outlive the record.
    reason = &why;
    return *this;
}

InteractEvaluation& InteractEvaluation::rejectWithCells(const MoveFailReason& why,
                                                        const MoveCellFailReason* cell1,
                                                        const MoveCellFailReason* cell2) {
    valid = false;
    reason = &why;
    reasonCell1 = cell1;
    reasonCell2 = cell2;
    return *this;
}

InteractEvaluation& InteractEvaluation::setValid() {
    valid = true;
    return *this;
}

InteractEvaluation& InteractEvaluation::setCombo(const ComboResponse& response) {
    combo = response.combo();
    comboReverse = response.inverse();
    return *this;
}

InteractEvaluation& InteractEvaluation::setActivates(Chip* chip) {
    activates.push_back(chip);
    return *this;
}

SwapMatchShape& InteractEvaluation::addShape() {
    SwapMatchShape* shape = SwapMatchShape::Make();
    shapes.push_back(shape);
    return *shape;
}

}  // namespace match3
