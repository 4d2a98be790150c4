#pragma once
// Paints the energy cube receiver or the jam receiver; the eraser, or Shift, erases whichever
// receiver a cell has. With the clear-chip flag a painted cell loses its chip first and an
// erased one gets its chip reset.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolReciever : public Tool {
public:
    static constexpr int32_t ERASE = 0;
    static constexpr int32_t ENERGYCUBE = 1;
    static constexpr int32_t JAM = 2;

    ToolReciever(int32_t type, bool clearChip) : type_(type), clearChip_(clearChip) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchMove(double x, double y) override;

private:
    int32_t type_;
    bool clearChip_;
};

}  // namespace match3
