/*
 * Places one item by its predecessor's far edge and sizes it from the flow's free space. start()
 * gives the edge where the flow enters the item, and buildProperty() derives the opposite edge
 * from it and the extent. Since that opposite edge is in turn the next item's start, a change of
 * one item's length moves those packed after it.
 */
#include "adaptive/layout/FlexLayoutBlock.h"

#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/FlexFlow.h"
#include "adaptive/layout/details/RXFlexGetProperty.h"
#include "adaptive/layout/details/RXFlexSize.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

// The base reads flow->parent() before flow is moved into flow_, an order guaranteed because bases
// are initialised ahead of members.
FlexLayoutBlock::FlexLayoutBlock(std::shared_ptr<FlexFlow> flow, RXValuePtr weight, RXValuePtr size,
                                 const std::shared_ptr<FlexLayoutBlock>& previous)
    : PropertyBlock(flow->parent()),
      flow_(std::move(flow)),
      weight_(std::move(weight)),
      size_(std::move(size)),
      previous_(std::make_shared<RXVariable>(previous ? Value(previous) : Value(nullptr))) {}

FlexLayoutBlock::~FlexLayoutBlock() = default;

// A weight of 1 in a sum of 4 gives 0.25. Without a weight the returned pointer stays null, and
// RXFlexSize is handed that null as it is.
const RXValuePtr& FlexLayoutBlock::getWeightFraction() {
    if (weight_ && !weightFraction_) {
        const RXValuePtr weights = flow_->weights();
        weightFraction_ = std::make_shared<RXIf>(
            weights, BinOp::Apply(weight_, BinOp::Div, weights), RXConstant::Zero);
    }
    return weightFraction_;
}

// In a flow that starts at the left this reads the previous item's right edge, with the parent's
// left edge as the value for an item that has no predecessor.
const RXValuePtr& FlexLayoutBlock::start() {
    if (!start_) {
        const BlockSide& side = flow_->direction().start();
        start_ = std::make_shared<RXFlexGetProperty>(side.opposite(), previous_,
                                                     parent_->getProperty(side.edge()));
    }
    return start_;
}

RXValuePtr FlexLayoutBlock::buildProperty(Property property) {
    const BlockAxis& axis = flow_->axis();
    const bool reversed = flow_->direction().reversed();
    switch (axis.role(property)) {
        // In a reversed flow the start is the high edge, so the low edge lies one extent before
        // it: start 300 and extent 110 give 190.
        case BlockAxis::Low:
            if (!reversed)
                return start();
            return BinOp::Apply(start(), BinOp::Sub, getProperty(axis.extent));
        case BlockAxis::High:
            if (reversed)
                return start();
            return BinOp::Apply(start(), BinOp::Add, getProperty(axis.extent));
        // With 200 free pixels, size 30, scale 2 and fraction 0.25 the extent is 30 × 2 + 200 ×
        // 0.25 = 110 pixels.
        case BlockAxis::Extent:
            return std::make_shared<RXFlexSize>(flow_->freeSize(), size_, getWeightFraction(),
                                                getContentScale());
        // No scale is passed because both terms are already in design units: 30 + 100 × 0.25 = 55,
        // which is 110 pixels at scale 2.
        case BlockAxis::Content:
            return std::make_shared<RXFlexSize>(flow_->freeContentSize(), size_,
                                                getWeightFraction());
        case BlockAxis::None:
            break;
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
