#pragma once
// The waits of callers for the cloud to hold the save as of a sequence: promises kept in
// ascending order of their sequences (which only grow), one per distinct sequence.

#include <cstdint>
#include <deque>
#include <utility>

#include "promise/Promise.h"

namespace match3 {

class FlushBarriers {
public:
    // The pending promise of the last barrier when it is for seq, else a new one for seq.
    kestrel::PromisePtr create(int64_t seq);
    // Resolves with the value, and removes, every barrier from the front whose sequence is at
    // most seq.
    void resolve(int64_t seq, const kestrel::Value& value);
    size_t size() const { return barriers_.size(); }

private:
    std::deque<std::pair<int64_t, kestrel::PromisePtr>> barriers_;
};

}  // namespace match3
