#pragma once
// Places and edits generators. A touch's start decides what the whole touch does: with Alt it
// copies the generator under it into the clipboard; with Shift it erases the generators of the
// sides it passes over; on a side without generator it adds one and then puts one on the same
// side of every cell passed over (pasting the clipboard onto them while Shift is held); on a
// side with one it opens that generator's editor and does nothing more.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolGeneratorEdit : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Default; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

private:
    bool placing_ = false;
    bool erasing_ = false;
    const Side* fixedSide_ = nullptr;
};

}  // namespace match3
