#pragma once
// A node of RBTree. Nodes are pooled per key and value type: Make takes an idle node (or a new
// one), dispose clears all five fields and hands it back. Nodes come only from Make; their
// pool generation grows on every return, so a holder can tell that its node was reused.

#include <utility>

#include "utils/FreeList.h"

namespace kestrel {

template <class K, class V>
class RBNode {
public:
    RBNode* parent = nullptr;
    RBNode* left = nullptr;
    RBNode* right = nullptr;
    K key{};
    V value{};

    static RBNode* Make(RBNode* parent, const K& key, const V& value) {
        RBNode* node = pool().Take();
        node->parent = parent;
        node->left = nullptr;
        node->right = nullptr;
        node->key = key;
        node->value = value;
        return node;
    }

    void dispose() {
        parent = nullptr;
        left = nullptr;
        right = nullptr;
        // Moving out and dropping releases what they own; an idle node holds no memory.
        { [[maybe_unused]] K releasedKey = std::move(key); }
        { [[maybe_unused]] V releasedValue = std::move(value); }
        key = K{};
        value = V{};
        pool().Give(this);
    }

    const K& getKey() const { return key; }
    const V& getValue() const { return value; }
    V& getValue() { return value; }

    // In-order successor: the leftmost node of the right subtree, else the first ancestor
    // reached from a left child; null at the end.
    RBNode* getNext() const {
        if (right)
            return leftmost(right);
        const RBNode* node = this;
        RBNode* up = parent;
        while (up && up->right == node) {
            node = up;
            up = up->parent;
        }
        return up;
    }

    RBNode* getPrev() const {
        if (left)
            return rightmost(left);
        const RBNode* node = this;
        RBNode* up = parent;
        while (up && up->left == node) {
            node = up;
            up = up->parent;
        }
        return up;
    }

    static RBNode* leftmost(RBNode* node) {
        while (node->left)
            node = node->left;
        return node;
    }

    static RBNode* rightmost(RBNode* node) {
        while (node->right)
            node = node->right;
        return node;
    }

    uint32_t generation() const { return FreeList<RBNode>::generationOf(this); }
    static size_t idleCount() { return pool().idleCount(); }

private:
    // Never destroyed: trees held by other static objects may still return nodes at exit.
    static FreeList<RBNode>& pool() { return FreeList<RBNode>::Immortal(); }
};

}  // namespace kestrel
