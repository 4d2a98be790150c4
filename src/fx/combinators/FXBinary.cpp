#include "fx/combinators/FXBinary.h"

namespace kestrel {

void FXBinary::finish(FXRunContext& ctx) {
    if (lhs_)
        lhs_->finish(ctx);
    if (rhs_)
        rhs_->finish(ctx);
    dispose();
}

void FXBinary::interrupt(FXRunContext& ctx) {
    if (lhs_)
        lhs_->interrupt(ctx);
    if (rhs_)
        rhs_->interrupt(ctx);
    dispose();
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

}  // namespace kestrel
