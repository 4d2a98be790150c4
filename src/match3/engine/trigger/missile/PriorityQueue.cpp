/*
 * Stores a binary heap in nodes_ and mirrors it in map_, which gives each element's slot or
 * Absent. Insertion appends a node and sifts it up, while removal swaps the node with the last
 * one, pops it and repairs the slot the other moved into. Keys are not stored: the comparator is
 * asked anew at each comparison, so a changed key has to be followed by insertOrReschedule before
 * the heap order can be relied on.
 */
#include "match3/engine/trigger/missile/PriorityQueue.h"

#include <algorithm>
#include <utility>

namespace match3 {

int32_t& PriorityQueue::slotOf(int32_t element) {
    const size_t index = static_cast<size_t>(element);
    if (index >= map_.size())
        map_.resize(index + 1, Absent);
    return map_[index];
}

bool PriorityQueue::before(size_t a, size_t b) const {
    const int32_t c = compare_(nodes_[a].value, nodes_[b].value);
    if (c != 0)
        return c < 0;
    return nodes_[a].order < nodes_[b].order;
}

void PriorityQueue::swapSlots(size_t a, size_t b) {
    std::swap(nodes_[a], nodes_[b]);
    map_[static_cast<size_t>(nodes_[a].value)] = static_cast<int32_t>(a);
    map_[static_cast<size_t>(nodes_[b].value)] = static_cast<int32_t>(b);
}

bool PriorityQueue::siftUp(size_t slot) {
    bool moved = false;
    while (slot > 0) {
        const size_t parent = (slot - 1) >> 1;
        if (!before(slot, parent))
            break;
        swapSlots(slot, parent);
        slot = parent;
        moved = true;
    }
    return moved;
}

void PriorityQueue::siftDown(size_t slot) {
    for (;;) {
        size_t first = slot;
        const size_t left = 2 * slot + 1;
        const size_t right = left + 1;
        if (left < nodes_.size() && before(left, first))
            first = left;
        // Compares with the better of parent and left child, so the smallest of the three moves
        // up.
        if (right < nodes_.size() && before(right, first))
            first = right;
        if (first == slot)
            return;
        swapSlots(slot, first);
        slot = first;
    }
}

void PriorityQueue::insert(int32_t element) {
    if (order_ == INT32_MAX)
        renumber();
    nodes_.push_back({order_++, element});
    const size_t slot = nodes_.size() - 1;
    // Must precede siftUp: slotOf grows map_ for a new element, while swapSlots indexes it without
    // a check.
    slotOf(element) = static_cast<int32_t>(slot);
    siftUp(slot);
}

void PriorityQueue::insertOrReschedule(int32_t element) {
    const int32_t slot = slotOf(element);
    if (slot == Absent) {
        insert(element);
        return;
    }
    if (!siftUp(static_cast<size_t>(slot)))
        siftDown(static_cast<size_t>(slot));
}

void PriorityQueue::popLast() {
    map_[static_cast<size_t>(nodes_.back().value)] = Absent;
    nodes_.pop_back();
}

int32_t PriorityQueue::removeMin() {
    if (nodes_.empty())
        return -1;
    const int32_t element = nodes_[0].value;
    if (nodes_.size() == 1) {
        popLast();
        return element;
    }
    swapSlots(0, nodes_.size() - 1);
    popLast();
    siftDown(0);
    return element;
}

bool PriorityQueue::remove(int32_t element) {
    // Reads map_ directly, so asking about an unknown element does not grow it.
    if (element < 0 || static_cast<size_t>(element) >= map_.size() || map_[element] == Absent)
        return false;
    const size_t slot = static_cast<size_t>(map_[static_cast<size_t>(element)]);
    const size_t last = nodes_.size() - 1;
    if (slot == last) {
        popLast();
        return true;
    }
    // The removed node ranks before the moved one: the moved one may need to go down.
    const bool removedFirst = before(slot, last);
    swapSlots(slot, last);
    popLast();
    // The moved node may come from another subtree: with keys 1, 10, 2, 11, 12, 3, removing 11
    // puts 3 under 10, and it has to go up.
    if (removedFirst)
        siftDown(slot);
    else
        siftUp(slot);
    return true;
}

void PriorityQueue::clear() {
    // Resets the entries of queued elements only, so the cost follows the queue's size, not that
    // of map_.
    for (const Node& n : nodes_)
        map_[static_cast<size_t>(n.value)] = Absent;
    nodes_.clear();
    order_ = 0;
}

// Orders 7, 3, 9 become 1, 0, 2 and the counter 3. Relative order is unchanged, so ties fall as
// before and the heap needs no repair.
void PriorityQueue::renumber() {
    scratch_.clear();
    for (size_t i = 0; i < nodes_.size(); ++i)
        scratch_.push_back(i);
    std::sort(scratch_.begin(), scratch_.end(),
              [this](size_t a, size_t b) { return nodes_[a].order < nodes_[b].order; });
    for (size_t k = 0; k < scratch_.size(); ++k)
        nodes_[scratch_[k]].order = static_cast<int32_t>(k);
    order_ = static_cast<int32_t>(nodes_.size());
    scratch_.clear();
}

}  // namespace match3
