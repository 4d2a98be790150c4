#pragma once
// The heap of the flow queues: the node with the highest topological number comes out first,
// so nodes are validated from upstream to downstream. Each node keeps its heap position in its
// queueIndex (-1 when not queued); adding a queued node again does nothing. `Order` gives a
// node's topological number. The members are defined in TopoOrderQueueImpl.h and instantiated
// once per node kind, next to its order.

#include <cstddef>
#include <vector>

namespace match3 {

template <typename Node, typename Order>
class TopoOrderQueue {
public:
    void add(Node* node);
    Node* getMin() const { return nodes_.empty() ? nullptr : nodes_.front(); }
    Node* removeMin();
    // Every queued node gets queueIndex -1.
    void clear();
    bool isEmpty() const { return nodes_.empty(); }

private:
    void place(Node* node, size_t index);

    std::vector<Node*> nodes_;
};

}  // namespace match3
