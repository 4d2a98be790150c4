#pragma once
// Places, edits and erases ice creams on a click. Shift erases the ice cream covering the
// cell; a click on one gives the clicked quarter a colourless ball (Ctrl: no ball); elsewhere
// a new ice cream of four colourless balls goes to the corner nearest the pointer, first
// erasing the ice creams it would overlap (other covers stay).

#include "match3/editor/canvas/tool/ToolCoverIceCreamBase.h"

namespace match3 {

class ToolCoverIceCream : public ToolCoverIceCreamBase {
public:
    void onTouchBegin(double x, double y) override;
};

}  // namespace match3
