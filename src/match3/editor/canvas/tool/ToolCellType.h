#pragma once
// Paints a cell type (a directional one with the side pressed for the whole touch), or,
// without a type, removes cells. A touch that begins with Shift paints blocked cells.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CellType;

class ToolCellType : public Tool {
public:
    ToolCellType(const CellType* type, bool directional) : type_(type), directional_(directional) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Cell; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

private:
    const CellType* type_;
    bool directional_;
    bool erasing_ = false;
    const Side* direction_ = nullptr;
};

}  // namespace match3
