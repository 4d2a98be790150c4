#pragma once
// What the egg and snail paint tools share: each stroke's cell, in the order of the first rule
// that applies: Shift resets a chip of the tool's kind; Alt picks a chip's container data into
// the kind's current tag; Ctrl asks to edit the chip's container data; otherwise the chip
// becomes the tool's chip with the chip's own container data, or the current tag where the
// chip has none, unless it already is that chip with container data. Digits 1 to 9 set the
// kind's current tag.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ChipType;
class ContainerLut;

class ToolChipContainer : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Chip; }
    void onTouchMove(double x, double y) override;
    void onKeyEvent(kestrel::KeyEvent& key) override;

protected:
    // Whether the chip kind is one of the tool's kind (any egg, any snail).
    virtual bool isOfKind(const ChipType& kind) const = 0;
    // The chip the tool paints.
    virtual const ChipType& paintedKind() const = 0;
    virtual ContainerLut& lut() const = 0;
};

}  // namespace match3
