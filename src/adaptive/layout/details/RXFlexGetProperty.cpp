/*
 * Reads the edge from whichever block the target holds, touching the fallback only when there is
 * none.
 */
#include "adaptive/layout/details/RXFlexGetProperty.h"

#include "adaptive/layout/BlockSide.h"

namespace kestrel {

Value RXFlexGetProperty::computeValue() {
    const std::shared_ptr<ILayoutBlock> block = target_->getValue().objectAs<ILayoutBlock>();
    if (!block)
        return fallback_->getValue();
    return block->getProperty(query_.edge())->getValue();
}

}  // namespace kestrel
