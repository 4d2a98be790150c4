/*
 * Collects packed items into a shared flow object and presents the row they form as a block of its
 * own. pack() feeds each size and weight into the flow's two sums, and buildProperty() expresses
 * the layout's edges and lengths through those sums and the flow's free size. The choice between
 * the weighted and the unweighted form is left to RXIf, so a property requested before the last
 * item is packed still follows the sums.
 */
#include "adaptive/layout/FlexLayout.h"

#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/FlexLayoutBlock.h"
#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/FlexFlow.h"
#include "adaptive/rx/RXOps.h"
#include "error/Error.h"

namespace kestrel {

// The base copies parent before the flow takes it by move; bases are initialised ahead of members,
// so the pointer is still set when copied.
FlexLayout::FlexLayout(LayoutBlockPtr parent, const BlockFlowDirection& direction)
    : PropertyBlock(parent), flow_(std::make_shared<FlexFlow>(std::move(parent), direction)) {}

// Each item holds the one packed before it: freed from the last one back, no item is the last
// holder of its predecessor, so a long row is not freed by a recursion as deep as the row.
FlexLayout::~FlexLayout() {
    while (!items_.empty())
        items_.pop_back();
}

std::shared_ptr<FlexLayoutBlock> FlexLayout::pack(RXValuePtr weight, RXValuePtr size) {
    if (!weight && !size)
        throw Error("required weight or size", "ArgumentError");
    // The sums take their copies of the pointers here because the item's construction below moves
    // size and weight away.
    if (size)
        flow_->sizes()->add(size);
    if (weight)
        flow_->weights()->add(weight);
    const std::shared_ptr<FlexLayoutBlock> previous = items_.empty() ? nullptr : items_.back();
    items_.push_back(
        std::make_shared<FlexLayoutBlock>(flow_, std::move(weight), std::move(size), previous));
    return items_.back();
}

const std::shared_ptr<RXSum>& FlexLayout::getWeights() const {
    return flow_->weights();
}

const RXValuePtr& FlexLayout::getFreeSize() {
    return flow_->freeSize();
}

const RXValuePtr& FlexLayout::getFreeContentSize() {
    return flow_->freeContentSize();
}

RXValuePtr FlexLayout::buildProperty(Property property) {
    const BlockAxis& axis = flow_->axis();
    const RXValuePtr weighted = flow_->weights();
    const RXValuePtr sizes = flow_->sizes();
    const bool reversed = flow_->direction().reversed();
    switch (axis.role(property)) {
        // Only a reversed flow without weights moves the low edge, since its items gather at the
        // high end. With a parent from 0 to 300 pixels, scale 2 and fixed sizes summing to 50
        // units, 200 pixels stay free and the low edge is 0 + 200 = 200.
        case BlockAxis::Low: {
            const RXValuePtr& low = parent_->getProperty(axis.low);
            if (!reversed)
                return low;
            return std::make_shared<RXIf>(weighted, low,
                                          BinOp::Apply(low, BinOp::Add, flow_->freeSize()));
        }
        // The mirror case: with the same numbers a forward flow without weights ends at 300 - 200
        // = 100.
        case BlockAxis::High: {
            const RXValuePtr& high = parent_->getProperty(axis.high);
            if (reversed)
                return high;
            return std::make_shared<RXIf>(weighted, high,
                                          BinOp::Apply(high, BinOp::Sub, flow_->freeSize()));
        }
        // Sizes are design units and the extent is pixels, hence the scale: 50 × 2 = 100, which
        // matches the distance between the edges above.
        case BlockAxis::Extent:
            return std::make_shared<RXIf>(
                weighted, parent_->getProperty(axis.extent),
                BinOp::Apply(sizes, BinOp::Mul, parent_->getContentScale()));
        case BlockAxis::Content:
            return sizes;
        case BlockAxis::None:
            break;
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
