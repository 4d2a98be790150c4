/*
 * Swaps the template for a fresh clone at each repetition, moving the counts along with the
 * pointers.
 */
#include "fx/combinators/FXLoopSharedSource.h"

#include "fx/combinators/FX.h"

namespace kestrel {

FXLoopSharedSource::FXLoopSharedSource(FX* fx) : fx_(fx) {
    fx_->incRef();
}

FX* FXLoopSharedSource::produce() {
    // Cloned before anything changes, so a clone that throws leaves the template in place.
    FX* copy = fx_->clone();
    copy->incRef();
    FX* next = fx_;
    fx_ = copy;
    return next;
}

void FXLoopSharedSource::dispose() {
    FX* held = fx_;
    fx_ = nullptr;
    held->decRef();
    delete this;
}

}  // namespace kestrel
