#include "fx/combinators/FXWait.h"

#include "fx/combinators/FXRunContext.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

FreeList<FXWait>& Pool() {
    return FreeList<FXWait>::Immortal();
}

}  // namespace

FXWait* FXWait::Make(double time) {
    FXWait* wait = Pool().Take();
    wait->revive();
    wait->time_ = time;
    return wait;
}

void FXWait::reclaim() {
    Pool().Give(this);
}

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
