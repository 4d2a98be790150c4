/*
 * Wraps a display object for storage in a Value, with or without a count on it, and unwraps it
 * again.
 */
#include "adaptive/layout/DisplayNodeValue.h"

namespace kestrel {

std::shared_ptr<DisplayNodeValue> DisplayNodeValue::Holding(DisplayObject* node) {
    return std::make_shared<DisplayNodeValue>(node, true);
}

std::shared_ptr<DisplayNodeValue> DisplayNodeValue::Naming(DisplayObject* node) {
    return std::make_shared<DisplayNodeValue>(node, false);
}

void DisplayNodeValue::forget() {
    // Cleared before the count is released, so code run by the node's destruction already finds no
    // node here.
    node_ = nullptr;
    keep_.reset();
}

DisplayObject* DisplayNodeValue::NodeOf(const Value& value) {
    if (!value.isObject())
        return nullptr;
    const auto* holder = dynamic_cast<const DisplayNodeValue*>(value.asObject().get());
    return holder ? holder->node() : nullptr;
}

}  // namespace kestrel
