/*
 * Advances both branches in each step, lhs first, and gives way to the remaining one once either
 * has ended.
 */
#include "fx/combinators/FXPar.h"

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

double FXPar::advanceBranch(FX*& branch, FXRunContext& ctx, double dt) {
    ctx.timeLeft = dt;
    if (branch)
        branch = updatePtr(branch, branch->advance(ctx, dt));
    return ctx.timeLeft;
}

FX* FXPar::advance(FXRunContext& ctx, double dt) {
    const double left = advanceBranch(lhs_, ctx, dt);
    const double right = advanceBranch(rhs_, ctx, dt);
    if (!lhs_) {
        // If lhs ends with 0.2 left and rhs with 0.1 in the same step, timeLeft becomes 0.1 and
        // null is returned.
        ctx.timeLeft = right;
        return rhs_;
    }
    if (!rhs_) {
        ctx.timeLeft = left;
        return lhs_;
    }
    return this;
}

}  // namespace kestrel
