#include "utils/RBTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using IntTree = RBTree<int, std::string>;

int compareInts(const int& x, const int& y) {
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::vector<int> keysForward(const IntTree& tree) {
    std::vector<int> keys;
    for (auto* n = tree.getFirst(); n; n = n->getNext())
        keys.push_back(n->getKey());
    return keys;
}

std::vector<int> keysBackward(const IntTree& tree) {
    std::vector<int> keys;
    for (auto* n = tree.getLast(); n; n = n->getPrev())
        keys.push_back(n->getKey());
    return keys;
}

IntTree::Node* nodeOf(const IntTree& tree, int key) {
    return tree.find(key);
}

// put and remove say whether a node came or went, and remove names the key of the node it
// unlinked: under a comparator that ties distinct keys, that is the key stored first.
TEST(RBTreeTest, PutAndRemoveReportTheNodeTheyAddedOrUnlinked) {
    IntTree byTens([](const int& x, const int& y) { return compareInts(x / 10, y / 10); });
    EXPECT_TRUE(byTens.put(12, "a"));
    EXPECT_TRUE(byTens.put(31, "b"));
    EXPECT_FALSE(byTens.put(15, "c"));
    EXPECT_EQ(*byTens.lookup(12), "c");
    int removed = 0;
    EXPECT_TRUE(byTens.remove(17, &removed));
    EXPECT_EQ(removed, 12);
    EXPECT_FALSE(byTens.remove(17, &removed));
    EXPECT_EQ(removed, 12);
    EXPECT_TRUE(byTens.remove(30));
    EXPECT_EQ(byTens.getRoot(), nullptr);
}

TEST(RBTreeTest, ShapeFollowsInsertionOrderAndIteratesInOrder) {
    IntTree tree(compareInts);
    for (int k : {50, 30, 70, 20, 40, 60, 80, 35, 45})
        tree.put(k, std::to_string(k));
    EXPECT_EQ(tree.getRoot()->getKey(), 50);
    EXPECT_EQ(nodeOf(tree, 40)->parent->getKey(), 30);
    EXPECT_EQ(nodeOf(tree, 35)->parent->getKey(), 40);
    EXPECT_EQ(keysForward(tree), (std::vector<int>{20, 30, 35, 40, 45, 50, 60, 70, 80}));
    EXPECT_EQ(keysBackward(tree), (std::vector<int>{80, 70, 60, 50, 45, 40, 35, 30, 20}));
    EXPECT_EQ(tree.getCount(), 9);
    EXPECT_TRUE(tree.has(45));
    EXPECT_FALSE(tree.has(46));
    EXPECT_EQ(*tree.lookup(60), "60");
    EXPECT_EQ(tree.lookup(61), nullptr);
}

TEST(RBTreeTest, PutOfAnEqualKeyReplacesOnlyTheValue) {
    struct Key {
        int order;
        std::string label;
    };
    RBTree<Key, int> tree([](const Key& x, const Key& y) { return x.order - y.order; });
    tree.put({1, "first"}, 10);
    tree.put({1, "second"}, 20);
    ASSERT_EQ(tree.getCount(), 1);
    EXPECT_EQ(tree.getFirst()->getKey().label, "first");
    EXPECT_EQ(tree.getFirst()->getValue(), 20);
}

TEST(RBTreeTest, RemoveCases) {
    struct RemoveCase {
        int key;
        std::vector<int> remaining;
        int root;
    };
    // Tree: 50 (30 (20, 40 (35, 45)), 70 (60, 80)).
    const RemoveCase cases[] = {
        {99, {20, 30, 35, 40, 45, 50, 60, 70, 80}, 50},  // absent
        {20, {30, 35, 40, 45, 50, 60, 70, 80}, 50},      // leaf
        {40, {20, 30, 35, 45, 50, 60, 70, 80}, 50},  // two children, successor is the right child
        {30, {20, 35, 40, 45, 50, 60, 70, 80}, 50},  // two children, successor deeper
        {50, {20, 30, 35, 40, 45, 60, 70, 80}, 60},  // the root
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.key);
        IntTree tree(compareInts);
        for (int k : {50, 30, 70, 20, 40, 60, 80, 35, 45})
            tree.put(k, std::to_string(k));
        tree.remove(c.key);
        EXPECT_EQ(keysForward(tree), c.remaining);
        EXPECT_EQ(keysBackward(tree).size(), c.remaining.size());
        EXPECT_EQ(tree.getRoot()->getKey(), c.root);
        EXPECT_EQ(tree.getRoot()->parent, nullptr);
        for (auto* n = tree.getFirst(); n; n = n->getNext()) {
            if (n->left) {
                EXPECT_EQ(n->left->parent, n);
            }
            if (n->right) {
                EXPECT_EQ(n->right->parent, n);
            }
        }
    }
    // The successor 35 takes the place of 30 and its children.
    IntTree tree(compareInts);
    for (int k : {50, 30, 70, 20, 40, 60, 80, 35, 45})
        tree.put(k, std::to_string(k));
    tree.remove(30);
    EXPECT_EQ(tree.getRoot()->left->getKey(), 35);
    EXPECT_EQ(tree.getRoot()->left->left->getKey(), 20);
    EXPECT_EQ(tree.getRoot()->left->right->getKey(), 40);
    EXPECT_EQ(tree.getRoot()->left->right->left, nullptr);
}

// insert hands back the node it added, the one a later find gives, or null when it replaced
// the value of a node that compares equal (which keeps its key); the root counts as added.
TEST(RBTreeTest, InsertHandsBackTheAddedNode) {
    IntTree byTens([](const int& x, const int& y) { return compareInts(x / 10, y / 10); });
    IntTree::Node* root = byTens.insert(50, "a");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, byTens.getRoot());
    IntTree::Node* low = byTens.insert(31, "b");
    IntTree::Node* high = byTens.insert(72, "c");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(low, byTens.find(30));
    EXPECT_EQ(high, byTens.find(79));
    EXPECT_EQ(low->parent, root);
    EXPECT_EQ(byTens.insert(35, "d"), nullptr);
    EXPECT_EQ(low->getKey(), 31);
    EXPECT_EQ(low->getValue(), "d");
    EXPECT_EQ(keysForward(byTens), (std::vector<int>{31, 50, 72}));
}

// removeNode leaves the tree in the shape remove gives once its descent found the node: the
// same node takes each place, whichever of the three unlinking cases applies.
TEST(RBTreeTest, RemoveNodeUnlinksAsRemoveDoes) {
    const auto shape = [](const IntTree& tree) {
        std::vector<int> keys;
        for (auto* n = tree.getFirst(); n; n = n->getNext()) {
            keys.push_back(n->getKey());
            keys.push_back(n->parent ? n->parent->getKey() : -1);
        }
        return keys;
    };
    for (int key : {20, 40, 30, 50, 80}) {
        SCOPED_TRACE(key);
        IntTree byKey(compareInts);
        IntTree byNode(compareInts);
        for (int k : {50, 30, 70, 20, 40, 60, 80, 35, 45}) {
            byKey.put(k, std::to_string(k));
            byNode.put(k, std::to_string(k));
        }
        const size_t idle = IntTree::Node::idleCount();
        byKey.remove(key);
        byNode.removeNode(byNode.find(key));
        EXPECT_EQ(shape(byNode), shape(byKey));
        EXPECT_EQ(byNode.getRoot()->getKey(), byKey.getRoot()->getKey());
        EXPECT_EQ(IntTree::Node::idleCount(), idle + 2);
    }
}

TEST(RBTreeTest, ClearHandsEveryKeyToTheVisitorChildrenFirst) {
    IntTree tree(compareInts);
    for (int key : {50, 30, 70, 20, 40, 60})
        tree.put(key, "");
    const size_t idleBefore = IntTree::Node::idleCount();
    std::vector<int> visited;
    tree.clear([&](const int& key) { visited.push_back(key); });
    EXPECT_EQ(visited, (std::vector<int>{20, 40, 30, 60, 70, 50}));
    EXPECT_EQ(tree.getFirst(), nullptr);
    EXPECT_EQ(IntTree::Node::idleCount(), idleBefore + 6);
}

TEST(RBTreeTest, NodesCycleThroughThePool) {
    using SharedTree = RBTree<int, std::shared_ptr<int>>;
    SharedTree tree(compareInts);
    auto payload = std::make_shared<int>(7);
    tree.put(1, payload);
    tree.put(2, payload);
    auto* node = tree.find(2);
    const uint32_t generation = node->generation();
    const size_t idleBefore = SharedTree::Node::idleCount();
    tree.remove(2);
    EXPECT_EQ(SharedTree::Node::idleCount(), idleBefore + 1);
    EXPECT_EQ(payload.use_count(), 2);  // the disposed node let go of its value
    tree.put(3, payload);
    EXPECT_EQ(tree.find(3), node);
    // Giving the node back and taking it again each step its generation.
    EXPECT_EQ(node->generation(), generation + 2);
    tree.clear();
    EXPECT_EQ(payload.use_count(), 1);
    EXPECT_EQ(tree.getFirst(), nullptr);
    EXPECT_EQ(tree.getCount(), 0);
    EXPECT_EQ(SharedTree::Node::idleCount(), idleBefore + 2);
}

}  // namespace
}  // namespace kestrel
