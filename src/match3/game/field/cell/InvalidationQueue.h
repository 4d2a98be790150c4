#pragma once
// The cells whose look must be recomputed, as spiral keys in the order of their first request
// since the last validation. A mark per key keeps each cell once, so that a cascade touching a
// cell many times, or a reload queueing every loaded cell, costs one entry per cell.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace match3 {

class InvalidationQueue {
public:
    // False when the position was queued already; positions outside the spiral range hold no
    // engine cell and are not queued.
    bool push(int32_t row, int32_t column);
    // Hands the queued keys over in request order and empties the queue, so that cells queued
    // while the keys are worked off wait for the next validation.
    void take(std::vector<int32_t>& keys);
    bool empty() const { return keys_.empty(); }
    size_t size() const { return keys_.size(); }
    const std::vector<int32_t>& keys() const { return keys_; }
    void clear() {
        keys_.clear();
        marks_.clear();
    }

private:
    std::vector<int32_t> keys_;
    std::unordered_set<int32_t> marks_;
};

}  // namespace match3
