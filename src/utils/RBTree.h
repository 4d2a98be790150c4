#pragma once
// An ordered map over a comparator (negative, zero or positive), with in-order navigation
// through its nodes and pooled nodes. It is a plain binary search tree: no colours, no
// rotations, its shape follows the insertion order. Walks are loops, never recursion, so a
// degenerate (list-shaped) tree is safe. A caller that changes the tree while iterating stops
// that iteration; a node is valid until it is removed or the tree is cleared. The comparator
// is a type of the tree, so a caller that names its own comparator type gets it inlined.

#include <cstdint>

#include "utils/RBNode.h"

namespace kestrel {

template <class K, class V, class Comparator = int (*)(const K&, const K&)>
class RBTree {
public:
    using Node = RBNode<K, V>;

    explicit RBTree(Comparator comparator) : comparator_(comparator) {}
    ~RBTree() { clear(); }
    RBTree(const RBTree&) = delete;
    RBTree& operator=(const RBTree&) = delete;

    // Inserts, or replaces the value of the node whose key compares equal (its key stays).
    // True when a node was added.
    bool put(const K& key, const V& value) { return insert(key, value) != nullptr; }

    // put, handing back the node it added, or null when it replaced a value.
    Node* insert(const K& key, const V& value) {
        if (!root_) {
            root_ = Node::Make(nullptr, key, value);
            return root_;
        }
        auto compare = keyOrder(key);
        Node* node = root_;
        for (;;) {
            const int r = compare(node->key);
            if (r == 0) {
                node->value = value;
                return nullptr;
            }
            Node*& child = r < 0 ? node->left : node->right;
            if (!child) {
                child = Node::Make(node, key, value);
                return child;
            }
            node = child;
        }
    }

    // Removes the node whose key compares equal; an absent key changes nothing. A node with
    // two children is replaced by its in-order successor. True when a node was removed; its
    // key (which may be another key that compares equal) goes to `removed` when given.
    bool remove(const K& key, K* removed = nullptr) {
        Node* node = find(key);
        if (!node)
            return false;
        if (removed)
            *removed = node->key;
        removeNode(node);
        return true;
    }

    // Unlinks a node of this tree as remove does once it found it, and gives it to the pool.
    void removeNode(Node* node) {
        if (!node->left) {
            replace(node, node->right);
        } else if (!node->right) {
            replace(node, node->left);
        } else {
            Node* successor = Node::leftmost(node->right);
            replace(successor, successor->right);
            successor->left = node->left;
            successor->right = node->right;
            if (successor->left)
                successor->left->parent = successor;
            if (successor->right)
                successor->right->parent = successor;
            replace(node, successor);
        }
        node->dispose();
    }

    bool has(const K& key) const { return find(key) != nullptr; }

    // The stored value, or null.
    V* lookup(const K& key) const {
        Node* node = find(key);
        return node ? &node->value : nullptr;
    }

    Node* find(const K& key) const {
        auto compare = keyOrder(key);
        Node* node = root_;
        while (node) {
            const int r = compare(node->key);
            if (r == 0)
                return node;
            node = r < 0 ? node->left : node->right;
        }
        return nullptr;
    }

    Node* getFirst() const { return root_ ? Node::leftmost(root_) : nullptr; }
    Node* getLast() const { return root_ ? Node::rightmost(root_) : nullptr; }
    Node* getRoot() const { return root_; }

    int32_t getCount() const {
        int32_t count = 0;
        for (Node* node = getFirst(); node; node = node->getNext())
            ++count;
        return count;
    }

    // Returns every node to the pool, children before parents.
    void clear() {
        clear([](const K&) {});
    }

    // clear, handing each node's key to `visit` before the node goes back to the pool.
    template <class Visit>
    void clear(Visit&& visit) {
        Node* node = root_;
        root_ = nullptr;
        while (node) {
            if (node->left) {
                node = node->left;
            } else if (node->right) {
                node = node->right;
            } else {
                Node* up = node->parent;
                if (up)
                    (up->left == node ? up->left : up->right) = nullptr;
                visit(node->key);
                node->dispose();
                node = up;
            }
        }
    }

private:
    // The comparison of one key with the nodes of a descent. A comparator that offers
    // bind(key) gives its own, which may keep what it learns about the key for the descent.
    auto keyOrder(const K& key) const {
        if constexpr (requires { comparator_.bind(key); })
            return comparator_.bind(key);
        else
            return [this, &key](const K& other) { return comparator_(key, other); };
    }

    // Puts child where node was in its parent (or as the root).
    void replace(Node* node, Node* child) {
        Node* up = node->parent;
        if (!up) {
            root_ = child;
        } else if (up->left == node) {
            up->left = child;
        } else {
            up->right = child;
        }
        if (child)
            child->parent = up;
    }

    Comparator comparator_;
    Node* root_ = nullptr;
};

}  // namespace kestrel
