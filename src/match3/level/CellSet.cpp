/*
 * Instantiates the cell map, makes its records through Cell::Create, and routes both the visitor
 * and the callback form through visitCells.
 */
#include "match3/level/CellSet.h"

#include "match3/level/Cell.h"
#include "match3/level/ICellVisitor.h"

namespace match3 {

template class RecordMap<Cell>;

Cell* CellSet::MakeRecord() {
    return Cell::Create();
}

void CellSet::iterate(ICellVisitor& visitor) {
    visitCells([&visitor](int32_t row, int32_t column, Cell& cell) {
        visitor.visitCell(row, column, cell);
    });
}

void CellSet::visit(const Callback& callback) {
    visitCells(callback);
}

}  // namespace match3
