#include "match3/level/CellSet.h"

#include "match3/level/Cell.h"
#include "match3/level/ICellVisitor.h"
#include "match3/level/KeySnapshot.h"
#include "math/MathExt.h"

namespace match3 {

using kestrel::MathExt;

Cell* CellSet::findCell(int32_t row, int32_t column) const {
    if (!MathExt::IsInSpiralRange(row, column)) return nullptr;
    auto it = cells_.find(MathExt::NormalToSpiral(row, column));
    return it == cells_.end() ? nullptr : it->second;
}

Cell& CellSet::getCell(int32_t row, int32_t column) {
    Cell*& cell = cells_[MathExt::NormalToSpiral(row, column)];
    if (!cell) cell = Cell::Create();
    return *cell;
}

void CellSet::removeCell(int32_t row, int32_t column) {
    if (!MathExt::IsInSpiralRange(row, column)) return;
    auto it = cells_.find(MathExt::NormalToSpiral(row, column));
    if (it == cells_.end()) return;
    Cell* cell = it->second;
    cells_.erase(it);
    cell->dispose();
}

void CellSet::reset() {
    auto cells = std::move(cells_);
    cells_.clear();
    for (auto& entry : cells) entry.second->dispose();
}

void CellSet::iterate(ICellVisitor& visitor) {
    visit([&visitor](int32_t row, int32_t column, Cell& cell) {
        visitor.visitCell(row, column, cell);
    });
}

void CellSet::visit(const Callback& callback) {
    KeySnapshot snapshot(cells_);
    kestrel::IPair position;
    for (int32_t key : snapshot.keys()) {
        auto it = cells_.find(key);
        if (it == cells_.end()) continue;
        MathExt::SpiralToNormal(key, position);
        callback(position.x, position.y, *it->second);
    }
}

}  // namespace match3
