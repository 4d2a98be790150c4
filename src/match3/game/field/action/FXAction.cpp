#include "match3/game/field/action/FXAction.h"

#include "fx/combinators/FXRunContext.h"

namespace match3 {

kestrel::FX* FXAction::advance(kestrel::FXRunContext& ctx, double dt) {
    performOnce(ctx);
    ctx.timeLeft = dt;
    return nullptr;
}

void FXAction::finish(kestrel::FXRunContext& ctx) {
    performOnce(ctx);
}

void FXAction::performOnce(kestrel::FXRunContext& ctx) {
    if (performed_)
        return;
    // Marked first: an action that raises is not tried again by a later finish.
    performed_ = true;
    perform(ctx);
}

}  // namespace match3
