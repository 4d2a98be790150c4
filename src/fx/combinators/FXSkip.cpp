/*
 * Runs its body while counting down a delay, after which skip is accepted. A skip only sets a
 * flag; the jump to the end happens in the next advance, where the run context is at hand.
 */
#include "fx/combinators/FXSkip.h"

namespace kestrel {

void FXSkip::skip() {
    if (delay_ <= 0)
        skipped_ = true;
}

FX* FXSkip::advance(FXRunContext& ctx, double dt) {
    if (skipped_) {
        finish(ctx);
        return nullptr;
    }
    // Clamped at 0: a delay of 0.5 with two steps of 0.3 goes to 0.2, then 0, and skip is accepted
    // from there.
    delay_ = delay_ > dt ? delay_ - dt : 0;
    if (fx_)
        fx_ = updatePtr(fx_, fx_->advance(ctx, dt));
    return fx_ ? this : nullptr;
}

void FXSkip::finish(FXRunContext& ctx) {
    if (fx_)
        fx_->finish(ctx);
    release(fx_);
}

void FXSkip::interrupt(FXRunContext& ctx) {
    if (fx_)
        fx_->interrupt(ctx);
    release(fx_);
}

FX* FXSkip::clone() {
    return Make(fx_ ? fx_->clone() : nullptr, delay_);
}

void FXSkip::start(FXRunContext& ctx) {
    if (fx_)
        fx_->start(ctx);
}

}  // namespace kestrel
