#pragma once
// Waits a number of seconds; a step longer than what is left ends it and passes the rest on.
// Waits come from a free list, as sequences do: every delayed effect makes one.

#include "fx/combinators/FX.h"

namespace kestrel {

template <class T>
class FreeList;

class FXWait final : public FX {
public:
    static FXWait* Make(double time);

    FX* advance(FXRunContext& ctx, double dt) override;
    // A wait for the remaining time.
    FX* clone() override { return Make(time_); }

    double time() const { return time_; }

protected:
    void reclaim() override;

private:
    friend class FreeList<FXWait>;
    FXWait() = default;

    double time_ = 0;  // seconds still to wait
};

}  // namespace kestrel
