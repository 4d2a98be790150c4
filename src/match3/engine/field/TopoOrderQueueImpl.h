#pragma once
// The members of TopoOrderQueue, for the file that instantiates it for a node kind.

#include <cstdint>

#include "match3/engine/field/TopoOrderQueue.h"

namespace match3 {

template <typename Node, typename Order>
void TopoOrderQueue<Node, Order>::place(Node* node, size_t index) {
    nodes_[index] = node;
    node->queueIndex = static_cast<int32_t>(index);
}

template <typename Node, typename Order>
void TopoOrderQueue<Node, Order>::add(Node* node) {
    if (node->queueIndex >= 0)
        return;
    const Order order{};
    nodes_.push_back(node);
    size_t index = nodes_.size() - 1;
    while (index > 0) {
        const size_t parent = (index - 1) >> 1;
        if (order(node) <= order(nodes_[parent]))
            break;
        place(nodes_[parent], index);
        index = parent;
    }
    place(node, index);
}

template <typename Node, typename Order>
Node* TopoOrderQueue<Node, Order>::removeMin() {
    if (nodes_.empty())
        return nullptr;
    const Order order{};
    Node* top = nodes_.front();
    Node* last = nodes_.back();
    nodes_.pop_back();
    top->queueIndex = -1;
    if (nodes_.empty())
        return top;
    size_t index = 0;
    const size_t n = nodes_.size();
    for (;;) {
        const size_t left = 2 * index + 1;
        const size_t right = left + 1;
        if (left >= n)
            break;
        const size_t child = right < n && order(nodes_[right]) > order(nodes_[left]) ? right : left;
        if (order(nodes_[child]) <= order(last))
            break;
        place(nodes_[child], index);
        index = child;
    }
    place(last, index);
    return top;
}

template <typename Node, typename Order>
void TopoOrderQueue<Node, Order>::clear() {
    for (Node* node : nodes_)
        node->queueIndex = -1;
    nodes_.clear();
}

}  // namespace match3
