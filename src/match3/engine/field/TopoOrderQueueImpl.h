/*
 * Keeps the queued nodes in a binary heap stored in a vector, with the largest key at the front.
 * The children of index i are at 2i + 1 and 2i + 2, and place writes a slot and the node's
 * queueIndex together so that they agree. A node's key must not change while it is queued, because
 * nothing here sorts it again.
 */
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

// Parents with a smaller key slide down until the node's slot is found. Adding 8 to keys 9, 5, 7
// starts at index 3, moves the 5 there from index 1, stops below the 9 and gives 9, 8, 7, 5.
template <typename Node, typename Order>
void TopoOrderQueue<Node, Order>::add(Node* node) {
    if (node->queueIndex >= 0)
        return;
    // Placing a node writes only its queueIndex, never a number: each is read once.
    const int32_t key = Order{}(node);
    nodes_.push_back(node);
    Node** const nodes = nodes_.data();
    size_t index = nodes_.size() - 1;
    while (index > 0) {
        const size_t parent = (index - 1) >> 1;
        if (key <= Order{}(nodes[parent]))
            break;
        place(nodes[parent], index);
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
    // Marks the node as not queued, so it can be added again once it is out.
    top->queueIndex = -1;
    // The removed node was the only one, so there is no last node to place again.
    if (nodes_.empty())
        return top;
    const int32_t lastKey = order(last);
    Node** const nodes = nodes_.data();
    size_t index = 0;
    const size_t n = nodes_.size();
    for (;;) {
        const size_t left = 2 * index + 1;
        const size_t right = left + 1;
        if (left >= n)
            break;
        size_t child = left;
        int32_t childKey = order(nodes[left]);
        if (right < n) {
            const int32_t rightKey = order(nodes[right]);
            if (rightKey > childKey) {
                child = right;
                childKey = rightKey;
            }
        }
        // The larger child moves up only if it exceeds the last node's key. Removing 9 from 9, 5,
        // 7 leaves 7 to place: the 5 does not exceed it, so the heap becomes 7, 5.
        if (childKey <= lastKey)
            break;
        place(nodes[child], index);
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
