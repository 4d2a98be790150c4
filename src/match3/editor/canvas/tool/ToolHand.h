#pragma once
// The hand: dragging scrolls the canvas so that the grabbed canvas point stays under the
// pointer. The canvas input makes it current while Space is held; the tool table's "hand"
// entry is the same kind.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolHand : public Tool {
public:
    void initialize() override { grabbed_ = false; }
    void onTouchBegin(double x, double y) override;
    // The point is measured in the view as scrolled by the move before.
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double, double, bool) override { grabbed_ = false; }

private:
    bool grabbed_ = false;
    double grabX_ = 0;
    double grabY_ = 0;
};

}  // namespace match3
