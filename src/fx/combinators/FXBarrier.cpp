/*
 * Polls the shared flag on each advance, so a signal takes effect only when the barrier is next
 * advanced.
 */
#include "fx/combinators/FXBarrier.h"

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

FX* FXBarrier::advance(FXRunContext& ctx, double dt) {
    if (!*signaled_)
        return this;
    ctx.timeLeft = dt;
    return nullptr;
}

}  // namespace kestrel
