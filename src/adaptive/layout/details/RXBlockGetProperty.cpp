/*
 * Reads one property through a reactive block reference, checking the code once at construction
 * and the block at each computation.
 */
#include "adaptive/layout/details/RXBlockGetProperty.h"

#include "adaptive/layout/ILayoutBlock.h"
#include "error/Error.h"

namespace kestrel {

RXBlockGetProperty::RXBlockGetProperty(RXValuePtr block, int32_t property)
    : block_(std::move(block)), property_(property) {
    if (property < 0 || property >= ILayoutBlock::PropertyCount)
        throw Error("invalid property index");
}

Value RXBlockGetProperty::computeValue() {
    // The local pointer keeps the block alive until its property has been read.
    const std::shared_ptr<ILayoutBlock> block = block_->getValue().objectAs<ILayoutBlock>();
    if (!block)
        throw Error("proxy block value is not a layout block");
    return block->getProperty(property_)->getValue();
}

}  // namespace kestrel
