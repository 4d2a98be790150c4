#pragma once
// The shape shared by the sets that file one record per position under the spiral index of
// (row, column), owned by the set: the cells of a field or a wave and the liquid records of
// the main field. Kind is the concrete set, which names how a record is made as MakeRecord.
// Visits go in ascending key order, which is the order of cells in level files.

#include <cstddef>
#include <cstdint>

#include "match3/level/RecordMap.h"
#include "math/IPair.h"
#include "math/MathExt.h"

namespace match3 {

template <class Kind, class Record>
class SpiralKeyedSet {
public:
    // Nullptr for an empty position (and for one outside the spiral index's range).
    Record* findCell(int32_t row, int32_t column) const {
        if (!kestrel::MathExt::IsInSpiralRange(row, column))
            return nullptr;
        return records_.find(kestrel::MathExt::NormalToSpiral(row, column));
    }
    // The record, made when there is none. Raises kestrel::RangeError for a position
    // outside the spiral index's range.
    Record& getCell(int32_t row, int32_t column) {
        return records_.get(kestrel::MathExt::NormalToSpiral(row, column), &Kind::MakeRecord);
    }
    // Disposes and removes the record, if any.
    void removeCell(int32_t row, int32_t column) {
        if (kestrel::MathExt::IsInSpiralRange(row, column))
            records_.remove(kestrel::MathExt::NormalToSpiral(row, column));
    }
    void reset() { records_.reset(); }
    // Exchanges the records of the two sets.
    void swap(Kind& other) { records_.swap(other.records_); }

    size_t count() const { return records_.size(); }
    bool hasAny() const { return !records_.empty(); }

protected:
    SpiralKeyedSet() = default;
    ~SpiralKeyedSet() = default;

    // Calls visit(row, column, record) in ascending key order; records removed during the
    // visit are skipped, records added are not visited.
    template <class Visit>
    void visitCells(const Visit& visit) const {
        records_.visit([&visit](int32_t key, Record& record) {
            kestrel::IPair position;
            kestrel::MathExt::SpiralToNormal(key, position);
            visit(position.x, position.y, record);
        });
    }

private:
    RecordMap<Record> records_;
};

}  // namespace match3
