#pragma once
// A fossil buried under a rectangle of cells, placed at an anchor cell with a rotation. It is
// collected by itself once every cell of the rectangle is active, nothing on them covers it
// and no plate divides the rectangle: collecting hits each of its cells and counts toward the
// fossil goals. Pooled.

#include <cstdint>

#include "match3/level/FieldFrame.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Field;
class FossilRotation;
class FossilType;

class Fossil {
public:
    virtual ~Fossil() = default;

    static Fossil* Make(const FossilType& type, int32_t row, int32_t column,
                        const FossilRotation& rotation);
    // "type" and "rotation" (ids the level model knows, else its parse errors), "row" and
    // "column" (default 0).
    static Fossil* Read(kestrel::IRead& read);
    // "type", "rotation" (both as string ids), "row", "column".
    void save(kestrel::IStore& store) const;

    // Link or unlink every cell of the rectangle; a missing cell or one that holds another
    // fossil raises "invalid_fossil_placement". Called by the field's fossil set.
    void onAdded(Field& field);
    void onRemoved(Field& field);
    // The collection test: every cell active and not covering the fossil, and no plate
    // between two cells of the rectangle.
    bool isUncovered(Field& field) const;
    // Leaves the set, hits every cell of the rectangle, raises the goal events, and goes
    // back to its pool.
    void collect(Field& field);

    virtual void dispose();
    // Whether every cell of the fossil lies inside the rectangle.
    virtual bool isFullyInsideFrame(const FieldFrame& frame) const;
    // The rectangle the fossil lies under (every position of it holds a cell) and the number
    // of its cells.
    virtual const FieldFrame& bounds() const { return bounds_; }
    virtual int32_t numCells() const;

    const FossilType* type = nullptr;
    int32_t row = 0;
    int32_t column = 0;
    const FossilRotation* rotation = nullptr;
    int32_t listIndex = -1;

    // Left by the missile target scan: whether a cell of the fossil lies outside the active
    // frame, and the levels that still hide it (a sum over its cells, so 64 bits).
    bool partiallyOutside = false;
    int64_t blockerLevels = 0;

private:
    FieldFrame bounds_;
};

}  // namespace match3
