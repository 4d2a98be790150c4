#include "fx/combinators/FXSeq.h"

#include "fx/combinators/FXRunContext.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

// Never destroyed: trees released by static holders at exit still give their nodes back.
FreeList<FXSeq>& Pool() {
    return FreeList<FXSeq>::Immortal();
}

}  // namespace

FXSeq* FXSeq::Make(FX* lhs, FX* rhs) {
    FXSeq* seq = Pool().Take();
    seq->revive();
    seq->holdChildren(lhs, rhs);
    return seq;
}

void FXSeq::reclaim() {
    Pool().Give(this);
}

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
