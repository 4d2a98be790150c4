/*
 * Builds a widget's block from constants and the two size values handed in. The node wrapper is
 * kept beside the constant holding it, so it can be emptied later.
 */
#include "adaptive/layout/WidgetRootBlock.h"

#include "adaptive/layout/DisplayNodeValue.h"
#include "adaptive/rx/RXValues.h"

namespace kestrel {

WidgetRootBlock::WidgetRootBlock(DisplayObject* owner, RXValuePtr width, RXValuePtr height)
    : ownerNode_(DisplayNodeValue::Naming(owner)),
      owner_(std::make_shared<RXConstant>(Value(ownerNode_))),
      width_(std::move(width)),
      height_(std::move(height)),
      zero_(RXConstant::Zero),
      one_(RXConstant::One) {}

void WidgetRootBlock::forgetOwner() {
    ownerNode_->forget();
}

}  // namespace kestrel
