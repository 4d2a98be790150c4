#pragma once
// The cells of a field or a wave, keyed by the spiral index of (row, column) and owned by the
// set. Visits go in ascending key order, which is the order of cells in level files.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace match3 {

class Cell;
class ICellVisitor;

class CellSet {
public:
    using Callback = std::function<void(int32_t row, int32_t column, Cell& cell)>;

    CellSet() = default;
    CellSet(const CellSet&) = delete;
    CellSet& operator=(const CellSet&) = delete;
    ~CellSet() { reset(); }

    // Nullptr for an empty position (and for one outside the spiral index's range).
    Cell* findCell(int32_t row, int32_t column) const;
    // The cell, created when there is none. Raises kestrel::RangeError for a position
    // outside the spiral index's range.
    Cell& getCell(int32_t row, int32_t column);
    // Disposes and removes the cell, if any.
    void removeCell(int32_t row, int32_t column);
    void reset();
    // Exchanges the cells of the two sets.
    void swap(CellSet& other) { cells_.swap(other.cells_); }
    // Cells removed during the visit are skipped; cells added are not visited.
    void iterate(ICellVisitor& visitor);
    void visit(const Callback& callback);

    size_t count() const { return cells_.size(); }

private:
    std::unordered_map<int32_t, Cell*> cells_;
};

}  // namespace match3
