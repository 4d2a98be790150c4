#include "fx/combinators/FXLoop.h"

#include "error/Error.h"
#include "fx/combinators/FXLoopSharedSource.h"
#include "fx/combinators/FXRunContext.h"

namespace kestrel {

FXLoop* FXLoop::Make(FX* fx) {
    if (!fx)
        throw Error("loop needs an animation node");
    return new FXLoop(new FXLoopSharedSource(fx));
}

FXLoop::FXLoop(FXLoopSharedSource* source) : source_(source) {
    if (source_)
        source_->addRef();
}

FX* FXLoop::advance(FXRunContext& ctx, double dt) {
    if (!source_)
        return nullptr;
    // A copy made before the loop was started takes its first repetition here.
    if (!fx_) {
        fx_ = source_->produce();
        fresh_ = true;
    }
    for (int repeat = 0; repeat < MaxRepeatsPerStep; ++repeat) {
        const bool wasFresh = fresh_;
        fresh_ = false;
        fx_ = updatePtr(fx_, fx_->advance(ctx, dt));
        if (fx_)
            break;
        fx_ = source_->produce();
        fresh_ = true;
        const double left = ctx.timeLeft;
        // A repetition that ran in earlier steps may end using none of this one (its wait ran
        // down to exactly 0 before); only a whole repetition without time would spin.
        if (!(left > 0) || (wasFresh && left >= dt))
            break;
        dt = left;
    }
    return this;
}

void FXLoop::finish(FXRunContext& ctx) {
    if (fx_)
        fx_->finish(ctx);
    dispose();
}

void FXLoop::interrupt(FXRunContext&) {
    dispose();
}

FX* FXLoop::clone() {
    FX* mine = fx_ ? hold(fx_->clone()) : nullptr;
    auto* copy = new FXLoop(source_);
    copy->fx_ = fx_;
    copy->fresh_ = fresh_;
    fx_ = mine;
    return copy;
}

void FXLoop::start(FXRunContext& ctx) {
    source_->templateFX()->start(ctx);
    fx_ = source_->produce();
    fresh_ = true;
}

void FXLoop::dispose() {
    release(fx_);
    if (FXLoopSharedSource* source = source_) {
        source_ = nullptr;
        source->removeRef();
    }
}

}  // namespace kestrel
