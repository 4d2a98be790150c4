#pragma once
// Helpers of the layout tests: numbers read from reactive values, variables, a counting
// listener and a root block over a plain display node.

#include <memory>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/rx/DynamicValue.h"
#include "adaptive/rx/RXValues.h"
#include "display/tree/DisplayObject.h"

namespace kestrel::layout_test {

inline double Num(const RXValuePtr& value) {
    return DynamicValue::ToNumber(value->getValue());
}

inline std::shared_ptr<RXVariable> Var(double value) {
    return std::make_shared<RXVariable>(value);
}

inline RXValuePtr Const(double value) {
    return std::make_shared<RXConstant>(value);
}

class Counter : public IRXListener {
public:
    void onValueInvalidated(IRXValue*, RXChain&) override { ++told; }
    int told = 0;
};

// A fixed block from (left, top) to (right, bottom) at a content scale, over its own node.
struct Root {
    Root(double left, double top, double right, double bottom, double scale)
        : node(DisplayObject::Make()), block(std::make_shared<FixedBlock>(node.get())) {
        block->setLeft(left);
        block->setTop(top);
        block->setRight(right);
        block->setBottom(bottom);
        block->setScale(scale);
    }
    DisplayObjectRef node;
    std::shared_ptr<FixedBlock> block;
};

}  // namespace kestrel::layout_test
