/*
 * Roots a layout in five variables that the setters write, with the four sizes computed from them
 * as expressions. A size is built on first request and then kept. It refers to the variables
 * themselves, not to the numbers they held at that time, so a later setter call needs no rebuild.
 */
#include "adaptive/layout/FixedBlock.h"

#include "adaptive/layout/DisplayNodeValue.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

FixedBlock::FixedBlock(DisplayObject* rcs)
    : rcs_(std::make_shared<RXConstant>(Value(DisplayNodeValue::Holding(rcs)))),
      left_(std::make_shared<RXVariable>(0.0)),
      top_(std::make_shared<RXVariable>(0.0)),
      right_(std::make_shared<RXVariable>(1.0)),
      bottom_(std::make_shared<RXVariable>(1.0)),
      scale_(std::make_shared<RXVariable>(1.0)) {}

const RXValuePtr& FixedBlock::getWidth() {
    if (!width_)
        width_ = BinOp::Apply(right_, BinOp::Sub, left_);
    return width_;
}

const RXValuePtr& FixedBlock::getHeight() {
    if (!height_)
        height_ = BinOp::Apply(bottom_, BinOp::Sub, top_);
    return height_;
}

// Pixels divided by scale: edges 0 and 300 at scale 2 give a content width of 150.
const RXValuePtr& FixedBlock::getContentWidth() {
    if (!contentWidth_)
        contentWidth_ = BinOp::Apply(getWidth(), BinOp::Div, scale_);
    return contentWidth_;
}

const RXValuePtr& FixedBlock::getContentHeight() {
    if (!contentHeight_)
        contentHeight_ = BinOp::Apply(getHeight(), BinOp::Div, scale_);
    return contentHeight_;
}

// The cast is unchecked. It holds because the constructor makes each edge and the scale an
// RXVariable and nothing here replaces those pointers.
void FixedBlock::Set(const RXValuePtr& variable, double value) {
    static_cast<RXVariable&>(*variable).setValue(value);
}

void FixedBlock::setLeft(double value) {
    Set(left_, value);
}

void FixedBlock::setTop(double value) {
    Set(top_, value);
}

void FixedBlock::setRight(double value) {
    Set(right_, value);
}

void FixedBlock::setBottom(double value) {
    Set(bottom_, value);
}

void FixedBlock::setScale(double value) {
    Set(scale_, value);
}

}  // namespace kestrel
