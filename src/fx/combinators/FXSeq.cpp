#include "fx/combinators/FXSeq.h"

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

FX* FXSeq::advance(FXRunContext& ctx, double dt) {
    if (lhs_) {
        lhs_ = updatePtr(lhs_, lhs_->advance(ctx, dt));
        if (lhs_)
            return this;
        dt = ctx.timeLeft;
    }
    if (rhs_)
        rhs_ = updatePtr(rhs_, rhs_->advance(ctx, dt));
    return rhs_;
}

}  // namespace kestrel
