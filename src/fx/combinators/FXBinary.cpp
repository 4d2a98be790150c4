/*
 * Passes start, finish and interrupt on to both children, lhs first.
 */
#include "fx/combinators/FXBinary.h"

#include <initializer_list>

namespace kestrel {

void FXBinary::finish(FXRunContext& ctx) {
    endBoth(ctx, false);
}

void FXBinary::interrupt(FXRunContext& ctx) {
    endBoth(ctx, true);
}

void FXBinary::start(FXRunContext& ctx) {
    if (lhs_)
        lhs_->start(ctx);
    if (rhs_)
        rhs_->start(ctx);
}

void FXBinary::dispose() {
    release(lhs_);
    release(rhs_);
}

void FXBinary::endBoth(FXRunContext& ctx, bool interrupted) {
    for (FX* child : {lhs_, rhs_}) {
        if (!child)
            continue;
        if (interrupted)
            child->interrupt(ctx);
        else
            child->finish(ctx);
    }
    // The counts are dropped only after both calls; the emptied pointers then make a second finish
    // or interrupt do nothing.
    dispose();
}

}  // namespace kestrel
