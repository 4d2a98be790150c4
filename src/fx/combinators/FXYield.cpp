/*
 * Yields once, by a flag: the first advance zeroes timeLeft, the second returns null.
 */
#include "fx/combinators/FXYield.h"

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

FX* FXYield::advance(FXRunContext& ctx, double) {
    if (yielded_)
        return nullptr;
    ctx.timeLeft = 0;
    yielded_ = true;
    return this;
}

}  // namespace kestrel
