#include "match3/level/Coord.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace match3 {

// Process-wide interning table. Coordinates near the origin live in a dense table indexed by
// the column's slot and then the row's slot (n >= 0 -> 2n, n < 0 -> -2n - 1), so a lookup is
// two array reads. Coordinates farther out (they come from outside data) live in an ordered
// map, so a far coordinate never grows the dense table to a huge size.
class CoordTable {
public:
    static constexpr int64_t DenseSlots = 1024;

    const Coord& get(int32_t row, int32_t column) {
        const int64_t rowSlot = slot(row);
        const int64_t columnSlot = slot(column);
        if (rowSlot < DenseSlots && columnSlot < DenseSlots) {
            return dense(static_cast<size_t>(rowSlot), static_cast<size_t>(columnSlot), row,
                         column);
        }
        auto& entry = far_[{row, column}];
        if (!entry)
            entry.reset(new Coord(row, column));
        return *entry;
    }

private:
    static int64_t slot(int32_t n) {
        const int64_t v = n;
        return v >= 0 ? 2 * v : -2 * v - 1;
    }

    const Coord& dense(size_t rowSlot, size_t columnSlot, int32_t row, int32_t column) {
        if (columns_.size() <= columnSlot)
            columns_.resize(columnSlot + 1);
        auto& rows = columns_[columnSlot];
        if (rows.size() <= rowSlot)
            rows.resize(rowSlot + 1);
        auto& entry = rows[rowSlot];
        if (!entry)
            entry.reset(new Coord(row, column));
        return *entry;
    }

    std::vector<std::vector<std::unique_ptr<Coord>>> columns_;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<Coord>> far_;
};

const Coord& Coord::Get(int32_t row, int32_t column) {
    static CoordTable* table = new CoordTable();
    return table->get(row, column);
}

}  // namespace match3
