/*
 * Keeps the property objects it has handed out stable while the block behind them changes, by
 * redirecting proxies instead of replacing them.
 */
#include "adaptive/layout/VariableBlock.h"

#include "adaptive/rx/RXValues.h"

namespace kestrel {

void VariableBlock::setTarget(LayoutBlockPtr target) {
    if (target == target_)
        return;
    // Must precede the loop, because targetValue() reads target_.
    target_ = std::move(target);
    static constexpr Property Order[] = {Left,   Top,          Right,        Bottom,        Width,
                                         Height, ContentScale, ContentWidth, ContentHeight, RCS};
    // Properties not requested yet are skipped; makeProperty() will start them on the target
    // current at that time. The cast relies on makeProperty() creating nothing but RXProxy
    // objects.
    for (const Property property : Order)
        if (const RXValuePtr& proxy = made(property))
            static_cast<RXProxy&>(*proxy).setTarget(targetValue(property));
}

RXValuePtr VariableBlock::makeProperty(Property property) {
    return std::make_shared<RXProxy>(targetValue(property));
}

RXValuePtr VariableBlock::targetValue(Property property) const {
    return target_ ? target_->getProperty(property) : nullptr;
}

}  // namespace kestrel
