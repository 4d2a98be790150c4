#include "adaptive/layout/VariableBlock.h"

#include "adaptive/rx/RXValues.h"

namespace kestrel {

void VariableBlock::setTarget(LayoutBlockPtr target) {
    if (target == target_)
        return;
    target_ = std::move(target);
    static constexpr Property Order[] = {Left,   Top,          Right,        Bottom,        Width,
                                         Height, ContentScale, ContentWidth, ContentHeight, RCS};
    for (const Property property : Order)
        if (const RXValuePtr& made = proxies_[property])
            static_cast<RXProxy&>(*made).setTarget(targetValue(property));
}

const RXValuePtr& VariableBlock::proxy(Property property) {
    RXValuePtr& slot = proxies_[property];
    if (!slot)
        slot = std::make_shared<RXProxy>(targetValue(property));
    return slot;
}

RXValuePtr VariableBlock::targetValue(Property property) const {
    return target_ ? target_->getProperty(property) : nullptr;
}

}  // namespace kestrel
