#pragma once
// The cells waiting for flow validation, upstream cells first: the cell with the highest
// topological number comes out first. A queued cell keeps its number in queueIndex (-1 when not
// queued); adding a queued cell again does nothing.
//
// Each cell of a field has a number of its own: one toposort numbers all the field's cells,
// and cells are made only while a level or a snapshot is read, before the next turn's toposort.
// With unique keys every priority queue gives the same pops, so this one is a set of numbers:
// a bit per number and a bit per word of those, where the highest set bit is found in a few
// steps. Between a renumbering and the clear that follows it a stale number may meet a cell
// that now has it; the cells then share a chain on that number, which the clear empties.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "utils/HighestBit.h"

namespace match3 {

class CellFlowQueue {
public:
    void add(EngineCell* cell) {
        if (cell->queueIndex >= 0)
            return;
        const auto number = static_cast<size_t>(cell->topoOrder);
        if (number >= room_)
            grow(number);
        const size_t word = number / 64;
        const size_t group = word / 64;
        cell->queueIndex = cell->topoOrder;
        cell->queueNext = cells_[number];
        cells_[number] = cell;
        uint64_t& bits = bits_[word];
        // A word with a bit has its group's bit already, and that group lies at or below top_.
        if (bits == 0) {
            groups_[group] |= uint64_t{1} << (word % 64);
            top_ = group > top_ ? group : top_;
        }
        bits |= uint64_t{1} << (number % 64);
        ++count_;
    }

    EngineCell* removeMin() {
        if (count_ == 0)
            return nullptr;
        // count_ > 0 keeps a bit at or below top_.
        while (groups_[top_] == 0)
            --top_;
        const size_t word = top_ * 64 + kestrel::highestBit(groups_[top_]);
        const size_t number = word * 64 + kestrel::highestBit(bits_[word]);
        EngineCell* cell = cells_[number];
        cells_[number] = cell->queueNext;
        if (!cell->queueNext) {
            bits_[word] &= ~(uint64_t{1} << (number % 64));
            if (bits_[word] == 0)
                groups_[top_] ^= uint64_t{1} << (word % 64);
        }
        cell->queueNext = nullptr;
        cell->queueIndex = -1;
        --count_;
        return cell;
    }

    // Every queued cell gets queueIndex -1.
    void clear();
    bool isEmpty() const { return count_ == 0; }

private:
    // Room for the number and the words above it up to a multiple of 64 numbers.
    void grow(size_t number);

    // The cells queued with each number, chained through queueNext.
    std::vector<EngineCell*> cells_;
    // cells_.size(), kept so that an add tests its number against one value.
    size_t room_ = 0;
    // Bit n % 64 of bits_[n / 64]: number n has a queued cell.
    std::vector<uint64_t> bits_;
    // Bit w % 64 of groups_[w / 64]: bits_[w] is not zero.
    std::vector<uint64_t> groups_{0};
    // No group above this one has a bit.
    size_t top_ = 0;
    size_t count_ = 0;
};

}  // namespace match3
