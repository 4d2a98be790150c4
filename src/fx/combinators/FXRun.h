#pragma once
// Calls a native function once, with interrupted = false when it is advanced or finished and
// true when it is interrupted, and ends at once.

#include <functional>

#include "fx/combinators/FX.h"

namespace kestrel {

class FXRun final : public FX {
public:
    using Function = std::function<void(bool interrupted)>;

    static FXRun* Make(Function fn) { return new FXRun(std::move(fn)); }

    FX* advance(FXRunContext& ctx, double dt) override;
    void finish(FXRunContext&) override { call(false); }
    void interrupt(FXRunContext&) override { call(true); }
    // The same function.
    FX* clone() override { return Make(fn_); }

protected:
    void dispose() override { fn_ = nullptr; }

private:
    explicit FXRun(Function fn) : fn_(std::move(fn)) {}

    // Forgets the function before calling it, so that it runs at most once even when it raises.
    void call(bool interrupted);

    Function fn_;
};

}  // namespace kestrel
