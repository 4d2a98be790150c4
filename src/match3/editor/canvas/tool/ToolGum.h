#pragma once
// Paints the gum: the gum tile alone (the gum cover erased), or the tile with the gum cover;
// the eraser, or Shift, takes both away.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolGum : public Tool {
public:
    static constexpr int32_t ERASE = 0;
    static constexpr int32_t TILE = 1;
    static constexpr int32_t COVER = 2;

    explicit ToolGum(int32_t type) : type_(type) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchMove(double x, double y) override;

private:
    int32_t type_;
};

}  // namespace match3
