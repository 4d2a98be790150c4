#pragma once
// A rectangle of cells with an explicit empty flag; all bounds inclusive. The bounds and
// rows()/columns() mean something only while the frame is not empty (clear() keeps the old
// bounds).

#include <cstdint>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class FieldFrame {
public:
    bool isEmpty() const { return empty; }
    int32_t rows() const { return maxRow - minRow + 1; }
    int32_t columns() const { return maxColumn - minColumn + 1; }

    void clear() { empty = true; }
    // Grows the frame to include the cell; an empty frame becomes that one cell.
    void extend(int32_t row, int32_t column);
    // Inline: the match scan and the flow solver ask this for every neighbour they visit.
    bool contains(int32_t row, int32_t column) const {
        return !empty && minRow <= row && row <= maxRow && minColumn <= column &&
               column <= maxColumn;
    }
    // True when the other frame is empty or lies within this one.
    bool containsFrame(const FieldFrame& frame) const;
    // Whether both are non-empty and share at least one cell.
    bool intersects(const FieldFrame& frame) const;
    bool equals(const FieldFrame& frame) const;
    void copyFrom(const FieldFrame& frame);
    // Sets the bounds as given (no reordering) and makes the frame non-empty.
    void setFrom(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn);

    // An empty frame stores "empty" = true; otherwise "r0", "c0", "r1", "c1".
    void save(kestrel::IStore& store) const;
    // Reads "empty" (default false) and, when not empty, the four bounds (default 0).
    void read(kestrel::IRead& read);

    bool empty = true;
    int32_t minRow = 0;
    int32_t minColumn = 0;
    int32_t maxRow = 0;
    int32_t maxColumn = 0;
};

}  // namespace match3
