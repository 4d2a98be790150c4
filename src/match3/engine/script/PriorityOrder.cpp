#include "match3/engine/script/PriorityOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace match3 {

namespace {

// A sequence with rotation and appending in O(log n): an implicit treap whose heap keys come
// from a fixed hash of the insertion count, so the order never depends on chance.
class RotatingSequence {
public:
    explicit RotatingSequence(size_t capacity) { nodes_.reserve(capacity); }

    size_t size() const { return root_ == None ? 0 : nodes_[root_].size; }

    void pushBack(size_t value) {
        const uint32_t node = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back(Node{value, heapKey(node), 1, None, None});
        root_ = merge(root_, node);
    }

    // Moves the first `count` entries to the end.
    void rotate(size_t count) {
        if (count == 0 || count >= size())
            return;
        auto [front, back] = split(root_, count);
        root_ = merge(back, front);
    }

    void appendTo(std::vector<size_t>& out) const {
        // In-order walk without recursion; the treap's depth is logarithmic only on average.
        std::vector<uint32_t> stack;
        uint32_t at = root_;
        while (at != None || !stack.empty()) {
            while (at != None) {
                stack.push_back(at);
                at = nodes_[at].left;
            }
            at = stack.back();
            stack.pop_back();
            out.push_back(nodes_[at].value);
            at = nodes_[at].right;
        }
    }

private:
    static constexpr uint32_t None = UINT32_MAX;
    struct Node {
        size_t value;
        uint64_t key;
        size_t size;
        uint32_t left;
        uint32_t right;
    };

    static uint64_t heapKey(uint64_t n) {
        n += 0x9e3779b97f4a7c15ull;
        n = (n ^ (n >> 30)) * 0xbf58476d1ce4e5b9ull;
        n = (n ^ (n >> 27)) * 0x94d049bb133111ebull;
        return n ^ (n >> 31);
    }
    size_t sizeOf(uint32_t n) const { return n == None ? 0 : nodes_[n].size; }
    void update(uint32_t n) {
        nodes_[n].size = 1 + sizeOf(nodes_[n].left) + sizeOf(nodes_[n].right);
    }
    uint32_t merge(uint32_t a, uint32_t b) {
        if (a == None)
            return b;
        if (b == None)
            return a;
        if (nodes_[a].key > nodes_[b].key) {
            nodes_[a].right = merge(nodes_[a].right, b);
            update(a);
            return a;
        }
        nodes_[b].left = merge(a, nodes_[b].left);
        update(b);
        return b;
    }
    // The first `count` entries and the rest.
    std::pair<uint32_t, uint32_t> split(uint32_t n, size_t count) {
        if (n == None)
            return {None, None};
        if (sizeOf(nodes_[n].left) >= count) {
            auto [a, b] = split(nodes_[n].left, count);
            nodes_[n].left = b;
            update(n);
            return {a, n};
        }
        auto [a, b] = split(nodes_[n].right, count - sizeOf(nodes_[n].left) - 1);
        nodes_[n].right = a;
        update(n);
        return {n, b};
    }

    std::vector<Node> nodes_;
    uint32_t root_ = None;
};

// Counts of marked positions in a prefix.
class PositionCounter {
public:
    explicit PositionCounter(size_t size) : tree_(size + 1, 0) {}
    void mark(size_t position) {
        for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i]++;
    }
    // Marked positions below `end`.
    size_t below(size_t end) const {
        size_t count = 0;
        for (size_t i = end; i > 0; i -= i & (~i + 1))
            count += tree_[i];
        return count;
    }

private:
    std::vector<size_t> tree_;
};

}  // namespace

std::vector<size_t> PriorityOrder(const std::vector<int32_t>& priorities) {
    const size_t n = priorities.size();
    std::vector<size_t> byPriority(n);
    std::iota(byPriority.begin(), byPriority.end(), size_t{0});
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [&](size_t a, size_t b) { return priorities[a] > priorities[b]; });
    std::vector<size_t> order;
    order.reserve(n);
    // Every entry of a higher priority than the one in hand is marked.
    PositionCounter higher(n);
    for (size_t first = 0; first < n;) {
        size_t last = first;
        while (last < n && priorities[byPriority[last]] == priorities[byPriority[first]])
            last++;
        // The run the sort carries rotates once for every higher entry it passes; the next
        // entry of this priority joins it at its end.
        RotatingSequence run(last - first);
        for (size_t i = first; i < last; i++) {
            if (i > first) {
                const size_t passed = higher.below(byPriority[i]) - higher.below(byPriority[i - 1]);
                run.rotate(passed % run.size());
            }
            run.pushBack(byPriority[i]);
        }
        const size_t passed = higher.below(n) - higher.below(byPriority[last - 1]);
        run.rotate(passed % run.size());
        run.appendTo(order);
        for (size_t i = first; i < last; i++)
            higher.mark(byPriority[i]);
        first = last;
    }
    return order;
}

}  // namespace match3
