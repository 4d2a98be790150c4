/*
 * Widens the queue's range of numbers and empties it, keeping cells, word bits and group bits in
 * step.
 */
#include "match3/engine/field/CellFlowQueue.h"

#include <bit>

namespace match3 {

void CellFlowQueue::grow(size_t number) {
    // Number 130 needs 3 words, which gives room for 0 to 191 and takes one group.
    const size_t words = number / 64 + 1;
    cells_.resize(words * 64, nullptr);
    room_ = cells_.size();
    bits_.resize(words, 0);
    groups_.resize((words + 63) / 64, 0);
}

void CellFlowQueue::clear() {
    for (size_t word = 0; word < bits_.size(); ++word) {
        for (uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
            const size_t number = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            // The next cell is read first, because unqueuing a cell cuts its link to the chain.
            for (EngineCell* cell = cells_[number]; cell;) {
                EngineCell* next = cell->queueNext;
                cell->queueNext = nullptr;
                cell->queueIndex = -1;
                cell = next;
            }
            cells_[number] = nullptr;
        }
        bits_[word] = 0;
    }
    for (uint64_t& group : groups_)
        group = 0;
    top_ = 0;
    count_ = 0;
}

}  // namespace match3
