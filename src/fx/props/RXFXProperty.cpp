#include "fx/props/RXFXProperty.h"

#include "fx/props/NumberLayer.h"

namespace kestrel {

// Rendered at once: only a valid cache reports its invalidation to the hook.
RXFXProperty::RXFXProperty(double value) : NumberProperty(value), variable_(render()) {}

void RXFXProperty::setValue(double value) {
    variable_.setValue(value);
    makeLayer(NumberLayer::OP_SET, value, 1)->freeze();
}

void RXFXProperty::onInvalidated() {
    variable_.setValue(render());
}

}  // namespace kestrel
