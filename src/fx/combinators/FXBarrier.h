#pragma once
// Holds up what follows it until signal is called; the signal record is shared by the barrier
// and every copy of it (also copies made later) and is never cleared.

#include <memory>

#include "fx/combinators/FX.h"

namespace kestrel {

class FXBarrier final : public FX {
public:
    static FXBarrier* Make() { return new FXBarrier(std::make_shared<bool>(false)); }

    // Uses up the step while not signalled; once signalled it ends and passes the whole step on.
    FX* advance(FXRunContext& ctx, double dt) override;
    FX* clone() override { return new FXBarrier(signaled_); }

    void signal() { *signaled_ = true; }

private:
    explicit FXBarrier(std::shared_ptr<bool> signaled) : signaled_(std::move(signaled)) {}

    std::shared_ptr<bool> signaled_;
};

}  // namespace kestrel
