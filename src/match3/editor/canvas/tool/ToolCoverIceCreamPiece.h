#pragma once
// Paints ice cream balls of one colour (colourless or exact) while dragged: every quarter the
// pointer reaches gets a ball of the tool's colour (Ctrl: no ball). It never places or erases
// an ice cream.

#include "match3/editor/canvas/tool/ToolCoverIceCreamBase.h"

namespace match3 {

class ToolCoverIceCreamPiece : public ToolCoverIceCreamBase {
public:
    explicit ToolCoverIceCreamPiece(const Color& color) : color(&color) {}
    void onTouchMove(double x, double y) override;

private:
    const Color* color;
};

}  // namespace match3
