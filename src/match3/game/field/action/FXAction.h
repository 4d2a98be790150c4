#pragma once
// The base of the field's zero-duration actions: nodes of an animation tree that make one
// thing happen to the board when the tree reaches them. Advancing one performs it, hands the
// whole step on (timeLeft = dt, so the next node of a sequence starts in the same frame) and
// ends; finishing one early performs it too, while an interrupted tree leaves the actions ahead
// of it undone. A node performs at most once; its clone (a loop's next round) performs again.
//
// Targets are held by generation-checked handles: an action whose target was destroyed before
// it was reached does nothing.

#include "fx/combinators/FX.h"

namespace match3 {

class FXAction : public kestrel::FX {
public:
    kestrel::FX* advance(kestrel::FXRunContext& ctx, double dt) override;
    void finish(kestrel::FXRunContext& ctx) override;

protected:
    FXAction() = default;
    virtual void perform(kestrel::FXRunContext& ctx) = 0;

private:
    void performOnce(kestrel::FXRunContext& ctx);

    bool performed_ = false;
};

}  // namespace match3
