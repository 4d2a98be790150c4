#pragma once
// Repeats its body forever: each repetition is a copy from the shared source, and a
// repetition that ends inside a step hands the rest of the step to the next one. A loop
// never ends by itself; finish ends the current repetition, interrupt abandons it.
//
// A repetition that ends with exactly 0 left is followed by a fresh one that first runs on the
// next step. A repetition that runs from its start to its end without using any time would let
// the next one start with the same time again and again; the loop then stops repeating for
// this step. MaxRepeatsPerStep bounds the repetitions of one step for bodies that use only a
// sliver of time each.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXLoopSharedSource;

class FXLoop final : public FX {
public:
    static constexpr int MaxRepeatsPerStep = 1024;

    // The body must be a node; it becomes the source's template.
    static FXLoop* Make(FX* fx);

    FX* advance(FXRunContext& ctx, double dt) override;
    void finish(FXRunContext& ctx) override;
    void interrupt(FXRunContext& ctx) override;
    // A loop over the same source that takes over the current repetition; this loop goes on
    // with a copy of it, so both continue from the same progress.
    FX* clone() override;
    // Starts the template (the body is started once) and takes the first repetition.
    void start(FXRunContext& ctx) override;

protected:
    void dispose() override;

private:
    // A loop without a source (the copy of a finished one) ends at once.
    explicit FXLoop(FXLoopSharedSource* source);

    FXLoopSharedSource* source_;
    FX* fx_ = nullptr;    // the current repetition, counted
    bool fresh_ = false;  // fx_ has not run yet
};

}  // namespace kestrel
