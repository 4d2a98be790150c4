/*
 * Scrolls the canvas by the distance from the grabbed point to the pointer.
 */
#include "match3/editor/canvas/tool/ToolHand.h"

#include "match3/editor/canvas/CanvasField.h"

namespace match3 {

void ToolHand::onTouchBegin(double x, double y) {
    grabbed_ = true;
    grabX_ = x;
    grabY_ = y;
}

void ToolHand::onTouchMove(double x, double y) {
    if (!grabbed_ || !canvas)
        return;
    // With scroll 500, a grab at 100 and the pointer at 130, the new centre is 470.
    canvas->setScrollCenterXY(canvas->getScrollX() + grabX_ - x, canvas->getScrollY() + grabY_ - y);
}

}  // namespace match3
