#pragma once
// The subchip nodes waiting for validation, the node whose field cell is furthest upstream
// first (TopoOrderQueue). Only nodes bound to a field cell are queued.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/TopoOrderQueue.h"
#include "utils/HighestBit.h"

namespace match3 {

class SubchipCell;

struct SubcellTopoOrder {
    int32_t operator()(const SubchipCell* cell) const;
};

using SubcellFlowQueue = TopoOrderQueue<SubchipCell, SubcellTopoOrder>;

// Nodes keyed by their field cells' topological numbers, a bit per number under a bit per word
// of those: taking them from the highest number down, the order of the heap when no two share
// a number, costs a few steps a node however large the field.
class SubcellNumberSet {
public:
    // False, with the set unchanged, when a node with the number is in it already. A number
    // beyond the room takes the add out of line, so that the inline one calls nothing.
    bool add(size_t number, SubchipCell* node) {
        if (number >= room_)
            return addGrowing(number, node);
        uint64_t& word = bits_[number / 64];
        const uint64_t bit = uint64_t{1} << (number % 64);
        if (word & bit)
            return false;
        // A word with a bit has its group's bit already.
        if (word == 0)
            groups_[number / 4096] |= uint64_t{1} << (number / 64 % 64);
        word |= bit;
        nodes_[number] = node;
        return true;
    }
    // Empties the set, handing each node to take from the highest number down.
    template <typename Take>
    void takeDescending(Take take) {
        for (size_t g = groups_.size(); g-- > 0;) {
            while (const uint64_t group = groups_[g]) {
                const size_t w = g * 64 + kestrel::highestBit(group);
                groups_[g] = group ^ (uint64_t{1} << (w % 64));
                uint64_t word = bits_[w];
                bits_[w] = 0;
                while (word) {
                    const size_t b = kestrel::highestBit(word);
                    word ^= uint64_t{1} << b;
                    take(nodes_[w * 64 + b]);
                }
            }
        }
    }

private:
    // Makes room for the number and the rest of its word, then adds.
    bool addGrowing(size_t number, SubchipCell* node);

    std::vector<uint64_t> bits_;
    std::vector<uint64_t> groups_;
    std::vector<SubchipCell*> nodes_;
    // nodes_.size(), kept so that an add tests its number against one value.
    size_t room_ = 0;
};

}  // namespace match3
