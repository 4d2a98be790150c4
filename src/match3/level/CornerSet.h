#pragma once
// The corners of a field, keyed by the spiral index of the cell above left of the corner
// and owned by the set: the left-top corner of (r, c) is filed under (r - 1, c - 1), its
// right-top corner under (r - 1, c), its left-bottom corner under (r, c - 1) and its
// right-bottom corner under (r, c). Only the four diagonal sides have corners.

#include <cstdint>
#include <optional>

#include "match3/level/RecordMap.h"

namespace match3 {

class BorderSet;
class CellCorner;
class ICellCornerVisitor;
class Side;

// Instantiated in CornerSet.cpp.
extern template class RecordMap<CellCorner>;

class CornerSet {
public:
    CornerSet() = default;
    CornerSet(const CornerSet&) = delete;
    CornerSet& operator=(const CornerSet&) = delete;

    // Nullptr when none is filed (also for a straight side or a position outside the key
    // range).
    CellCorner* findCorner(int32_t row, int32_t column, const Side& side) const;
    // The corner, made with gravity auto when there is none. Raises kestrel::RangeError for
    // a straight side or a position outside the key range.
    CellCorner& getCorner(int32_t row, int32_t column, const Side& side);
    void removeCorner(int32_t row, int32_t column, const Side& side);
    void reset() { corners_.reset(); }
    bool hasAny() const { return !corners_.empty(); }
    // Exchanges the corners of the two sets.
    void swap(CornerSet& other) { corners_.swap(other.corners_); }
    // In ascending key order, with the cell above left of each corner; corners removed
    // during the visit are skipped, corners added are not visited.
    void iterate(ICellCornerVisitor& visitor);

    // Whether chips may slide from (row, column) into its neighbour on the diagonal side:
    // the corner's bit for the side, or, without a corner or with gravity auto, what the
    // borders allow.
    bool hasDiagonal(const BorderSet& borders, int32_t row, int32_t column, const Side& side) const;

private:
    static std::optional<int32_t> keyOf(int32_t row, int32_t column, const Side& side);

    RecordMap<CellCorner> corners_;
};

}  // namespace match3
