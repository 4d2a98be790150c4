/*
 * Passes each property through from the parent unless a subclass overrides the hook.
 */
#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

RXValuePtr PropertyBlock::buildProperty(Property property) {
    return parent_->getProperty(property);
}

}  // namespace kestrel
