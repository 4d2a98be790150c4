#pragma once
// What the egg and snail tag tools share: they put their kind's current tag on chips of the
// kind already placed. A touch that begins on such a chip decides the stroke: Ctrl asks to edit
// its data, Alt picks its data into the current tag, otherwise it is retagged and the stroke
// goes on retagging every chip of the kind it passes (with neither Ctrl nor Alt held). A touch
// that begins anywhere else keeps the previous touch's decision. Digits 1 to 9 set the tag.
// A tool that goes unlinks the indicators it made.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ChipType;
class ContainerLut;

class ToolContainerTag : public Tool {
public:
    ~ToolContainerTag() override;

    const ToolLayer& getLayer() const override { return ToolLayer::Chip; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onKeyEvent(kestrel::KeyEvent& key) override;

    bool drawing = false;

protected:
    explicit ToolContainerTag(ContainerLut& lut) : lut_(lut) {}
    virtual bool isOfKind(const ChipType& kind) const = 0;

private:
    // The chip of the tool's kind at the current cell, if any, retagged in place and reported.
    void retag();

    ContainerLut& lut_;
};

}  // namespace match3
