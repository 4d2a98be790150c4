#pragma once
// A keyed binary heap of small non-negative integer elements (grid positions). The comparator
// ranks two elements: negative puts the first first, positive the second; among ties the
// element inserted earlier leaves first. Each element is found through its slot map, so a
// changed key is repaired in place instead of inserting the element twice.

#include <cstdint>
#include <functional>
#include <vector>

namespace match3 {

class PriorityQueue {
public:
    using Compare = std::function<int32_t(int32_t, int32_t)>;

    struct Node {
        int32_t order = 0;
        int32_t value = 0;
    };

    explicit PriorityQueue(Compare compare) : compare_(std::move(compare)) {}

    bool isEmpty() const { return nodes_.empty(); }
    // The element that ranks first, or -1 when empty.
    int32_t getMin() const { return nodes_.empty() ? -1 : nodes_[0].value; }
    // The nodes in heap order.
    const std::vector<Node>& nodes() const { return nodes_; }
    // Repairs the heap after the element's key changed (keeping its insertion number), or
    // inserts it.
    void insertOrReschedule(int32_t element);
    // The element that ranks first, removed; -1 when empty.
    int32_t removeMin();
    // Whether the element was in the queue; it is not afterwards.
    bool remove(int32_t element);
    void clear();
    // The insertion counter, for tests of the renumbering.
    int32_t nextOrder() const { return order_; }
    void setNextOrder(int32_t order) { order_ = order; }

private:
    static constexpr int32_t Absent = -1;

    void insert(int32_t element);
    // Whether the node in slot a ranks strictly before the one in slot b.
    bool before(size_t a, size_t b) const;
    // Whether it moved.
    bool siftUp(size_t slot);
    void siftDown(size_t slot);
    void swapSlots(size_t a, size_t b);
    void popLast();
    void renumber();
    int32_t& slotOf(int32_t element);

    Compare compare_;
    std::vector<Node> nodes_;
    std::vector<int32_t> map_;
    std::vector<size_t> scratch_;
    int32_t order_ = 0;
};

}  // namespace match3
