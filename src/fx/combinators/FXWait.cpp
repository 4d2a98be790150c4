#include "fx/combinators/FXWait.h"

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

FX* FXWait::advance(FXRunContext& ctx, double dt) {
    if (dt > time_) {
        ctx.timeLeft = dt - time_;
        return nullptr;
    }
    time_ -= dt;
    return this;
}

}  // namespace kestrel
