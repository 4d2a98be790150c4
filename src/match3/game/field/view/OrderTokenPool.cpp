/*
 * Recycles draw-order tokens through a stack of idle pointers, while batches_ owns the memory of
 * every token made.
 */
#include "match3/game/field/view/OrderTokenPool.h"

namespace match3 {

OrderTokenPool& OrderTokenPool::Shared() {
    static auto* pool = new OrderTokenPool();
    return *pool;
}

OrderToken* OrderTokenPool::take() {
    if (idle_.empty()) {
        batches_.emplace_back(new OrderToken[BatchSize]);
        OrderToken* batch = batches_.back().get();
        // Idle in reverse, so the batch goes out in address order.
        idle_.reserve(createdCount());
        for (size_t i = BatchSize; i > 0; --i)
            idle_.push_back(batch + (i - 1));
    }
    OrderToken* token = idle_.back();
    idle_.pop_back();
    // Counted on take and again on give, so a number noted while the token was out no longer
    // matches once it is back.
    ++token->generation_;
    return token;
}

void OrderTokenPool::give(OrderToken* token) {
    ++token->generation_;
    idle_.push_back(token);
}

}  // namespace match3
