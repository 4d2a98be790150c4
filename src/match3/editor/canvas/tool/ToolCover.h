#pragma once
// Paints one single-cell cover kind on every cell a stroke passes, or, without a kind, erases
// every cover there (Shift makes no difference to the eraser). Shift erases the cover of the
// tool's layer only where it is exactly the tool's kind. With the clear-chip flag a painted
// cell loses its chip first and an erased one gets its chip reset.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverType;

class ToolCover : public Tool {
public:
    // Null kind: the cover eraser.
    ToolCover(const CoverType* kind, bool clearChip) : kind_(kind), clearChip_(clearChip) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchMove(double x, double y) override;

private:
    const CoverType* kind_;
    bool clearChip_;
};

}  // namespace match3
