#pragma once
// The borders of a field or a wave, owned by the set. The border at the right of (r, c) is
// keyed 2 * spiral(r, c) + 1 and the one below it 2 * spiral(r, c); the left border of
// (r, c) is the right border of (r, c - 1) and its top border the bottom border of
// (r - 1, c). Only the four straight sides have borders. The set is made over one cell set,
// which it consults for the default downward gravity, and answers the gravity questions of
// the engine's import, the editor and the liquid flow.

#include <cstdint>
#include <optional>

#include "match3/level/RecordMap.h"

namespace match3 {

class CellBorder;
class CellSet;
class ICellBorderVisitor;
class Side;

// Instantiated in BorderSet.cpp.
extern template class RecordMap<CellBorder>;

class BorderSet {
public:
    explicit BorderSet(const CellSet& cells) : cells_(cells) {}
    BorderSet(const BorderSet&) = delete;
    BorderSet& operator=(const BorderSet&) = delete;

    // Nullptr when none is filed (also for a diagonal side or a position whose border key
    // does not fit).
    CellBorder* findBorder(int32_t row, int32_t column, const Side& side) const;
    // The border, made with the default gravity of its kind when there is none. Raises
    // kestrel::RangeError for a diagonal side or a position whose border key does not fit.
    CellBorder& getBorder(int32_t row, int32_t column, const Side& side);
    void removeBorder(int32_t row, int32_t column, const Side& side);
    void reset() { borders_.reset(); }
    bool hasAny() const { return !borders_.empty(); }
    // Exchanges the borders of the two sets; each keeps consulting its own cell set, so
    // swap the cell sets along with them.
    void swap(BorderSet& other) { borders_.swap(other.borders_); }
    // In ascending key order, with the owning cell and Right or Bottom; borders removed
    // during the visit are skipped, borders added are not visited.
    void iterate(ICellBorderVisitor& visitor);

    // Whether gravity carries chips out of (row, column) across the straight side. Without
    // a filed border only Bottom carries, and only when includeAutoDown is set or both cells
    // exist in the cell set.
    bool hasGravity(int32_t row, int32_t column, const Side& side, bool includeAutoDown) const;
    // Side bits of the straight sides that carry chips out of the cell.
    uint32_t findOutgoingGravity(int32_t row, int32_t column, bool includeAutoDown) const;
    // Side bits of the straight sides across which a neighbour sends chips into the cell.
    uint32_t findIngoingGravity(int32_t row, int32_t column, bool includeAutoDown) const;
    // Diagonal side bits of the slides that follow the borders: next to the outgoing sides,
    // or, without any, continuing the direction in which chips enter.
    uint32_t findAutoOutgoingDiagonals(int32_t row, int32_t column) const;

private:
    // The key, or none for a diagonal side or a position outside the key range.
    static std::optional<int32_t> keyOf(int32_t row, int32_t column, const Side& side);

    const CellSet& cells_;
    RecordMap<CellBorder> borders_;
};

}  // namespace match3
