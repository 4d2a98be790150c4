#include "fx/combinators/FXWait.h"

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

FX* FXWait::advance(FXRunContext& ctx, double dt) {
    if (dt > time_) {
        ctx.timeLeft = dt - time_;
        // Waited out: the same node placed again ends at once, so it waits only once.
        time_ = 0;
        return nullptr;
    }
    time_ -= dt;
    return this;
}

}  // namespace kestrel
