#pragma once
// A fossil buried under one or more cells.

namespace match3 {

class FieldFrame;

class Fossil {
public:
    virtual ~Fossil() = default;
    virtual void dispose() = 0;
    // Whether every cell of the fossil lies inside the rectangle.
    virtual bool isFullyInsideFrame(const FieldFrame& frame) const = 0;
};

}  // namespace match3
