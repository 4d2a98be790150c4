/*
 * Supplies the throwing default for easings that do not override getSample, and an easing that
 * reads its reactive value afresh at every sample, so runs follow its changes.
 */
#include "fx/easing/Easing.h"

#include "adaptive/rx/DynamicValue.h"
#include "error/Error.h"

namespace kestrel {

double Easing::getSample(const ISampler*, double) const {
    throw Error("not implemented");
}

std::shared_ptr<EasingConstant> EasingConstant::Make(double value) {
    return std::make_shared<EasingConstant>(value);
}

EasingPtr EasingRX::Make(RXValuePtr rx) {
    return std::make_shared<EasingRX>(std::move(rx));
}

double EasingRX::getSample(const ISampler*, double) const {
    return DynamicValue::ToNumber(rx_->getValue());
}

}  // namespace kestrel
