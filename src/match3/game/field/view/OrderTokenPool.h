#pragma once
// The pool of draw-order tokens that issuers take from and release to. It makes tokens 200 at
// a time when it runs dry and hands out the last released token first. One pool is shared by
// every field of the process (both boards of a versus match); tests make their own.

#include <cstddef>
#include <memory>
#include <vector>

#include "match3/game/field/view/OrderToken.h"

namespace match3 {

class OrderTokenPool {
public:
    static constexpr size_t BatchSize = 200;

    // The process-wide pool; never destroyed, so issuers destroyed at exit can still give back.
    static OrderTokenPool& Shared();

    OrderTokenPool() = default;
    OrderTokenPool(const OrderTokenPool&) = delete;
    OrderTokenPool& operator=(const OrderTokenPool&) = delete;

    // The most recently returned token, or a fresh one from a new batch.
    OrderToken* take();
    void give(OrderToken* token);

    size_t createdCount() const { return batches_.size() * BatchSize; }
    size_t idleCount() const { return idle_.size(); }

private:
    std::vector<std::unique_ptr<OrderToken[]>> batches_;
    std::vector<OrderToken*> idle_;
};

}  // namespace match3
