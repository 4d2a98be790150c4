/*
 * Queues promises by sequence and settles them from the front.
 */
#include "match3/service/save/FlushBarriers.h"

namespace match3 {

kestrel::PromisePtr FlushBarriers::create(int64_t seq) {
    if (!barriers_.empty() && barriers_.back().first == seq)
        return barriers_.back().second;
    barriers_.emplace_back(seq, kestrel::Promise::Create());
    return barriers_.back().second;
}

void FlushBarriers::resolve(int64_t seq, const kestrel::Value& value) {
    while (!barriers_.empty() && barriers_.front().first <= seq) {
        // Taken out of the queue before it is resolved, so a callback that calls back into this
        // object finds the queue consistent.
        kestrel::PromisePtr promise = barriers_.front().second;
        barriers_.pop_front();
        promise->resolve(value);
    }
}

}  // namespace match3
