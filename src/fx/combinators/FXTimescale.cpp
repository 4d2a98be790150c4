#include "fx/combinators/FXTimescale.h"

#include "fx/combinators/FXRunContext.h"
#include "fx/props/Interp.h"

namespace kestrel {

FXTimescale* FXTimescale::addInterp(Interp* interp) {
    interps_.push_back(hold(interp));
    // One added to a running timescale binds its target now: its first apply is the next step.
    if (started_)
        interp->start();
    return this;
}

FX* FXTimescale::advance(FXRunContext& ctx, double dt) {
    time_ += dt;
    if (time_ >= fullTime_) {
        finish(ctx);
        ctx.timeLeft = time_ - fullTime_;
        return nullptr;
    }
    const double t = time_ / fullTime_;
    for (Interp* interp : interps_)
        interp->apply(t);
    return this;
}

void FXTimescale::finish(FXRunContext&) {
    for (Interp* interp : interps_)
        interp->apply(1);
    dispose();
}

FX* FXTimescale::clone() {
    auto* copy = Make(fullTime_);
    copy->time_ = time_;
    try {
        for (Interp* interp : interps_)
            copy->addInterp(interp->clone());
    } catch (...) {
        copy->incRef();
        copy->decRef();
        throw;
    }
    // The copies of started interpolators come bound; later ones are started as they come.
    copy->started_ = started_;
    return copy;
}

void FXTimescale::start(FXRunContext&) {
    started_ = true;
    for (Interp* interp : interps_)
        interp->start();
}

void FXTimescale::dispose() {
    const std::vector<Interp*> interps = std::move(interps_);
    for (Interp* interp : interps)
        interp->decRef();
}

}  // namespace kestrel
