#pragma once
// A fossil buried under one or more cells.

#include <cstdint>

namespace match3 {

class FieldFrame;

class Fossil {
public:
    virtual ~Fossil() = default;
    virtual void dispose() = 0;
    // Whether every cell of the fossil lies inside the rectangle.
    virtual bool isFullyInsideFrame(const FieldFrame& frame) const = 0;
    // The rectangle the fossil lies under (every position of it holds a cell) and the number
    // of its cells.
    virtual const FieldFrame& bounds() const = 0;
    virtual int32_t numCells() const = 0;

    // Left by the missile target scan: whether a cell of the fossil lies outside the active
    // frame, and the levels that still hide it (a sum over its cells, so 64 bits).
    bool partiallyOutside = false;
    int64_t blockerLevels = 0;
};

}  // namespace match3
