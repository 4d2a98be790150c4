#pragma once
// The nodes a tile renderer shares among the objects of a cell, kept by the cell's spiral key
// and counted by their users: the first user has the node made, the last one's release
// disposes of it.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "error/KestrelError.h"
#include "math/MathExt.h"

namespace match3 {

struct TileNodeMap {
    template <class Node>
    using Nodes = std::unordered_map<int32_t, Node*>;

    // The cell's node with one more user, made by `make` when the cell has none (nothing is
    // kept when it raises); answers the node and whether it is new.
    template <class Node, class Make>
    static std::pair<Node*, bool> Acquire(Nodes<Node>& nodes, int32_t row, int32_t column,
                                          Make make) {
        const int32_t key = kestrel::MathExt::NormalToSpiral(row, column);
        Node*& node = nodes[key];
        const bool made = node == nullptr;
        if (made) {
            try {
                node = make();
            } catch (...) {
                nodes.erase(key);
                throw;
            }
        }
        node->addRef();
        return {node, made};
    }

    // One user fewer of the cell's node; raises "bad_tiling" when `node` is not the cell's
    // node. Answers whether it was the last user (the node is then disposed of).
    template <class Node>
    static bool Release(Nodes<Node>& nodes, int32_t row, int32_t column, Node* node) {
        auto found = kestrel::MathExt::IsInSpiralRange(row, column)
                         ? nodes.find(kestrel::MathExt::NormalToSpiral(row, column))
                         : nodes.end();
        if (node == nullptr || found == nodes.end() || found->second != node)
            throw kestrel::KestrelError("bad_tiling",
                                        "Invalid release of tile node at $(row)x$(column)")
                .withParam("row", row)
                .withParam("column", column);
        if (!node->removeRef())
            return false;
        nodes.erase(found);
        node->dispose();
        return true;
    }
};

}  // namespace match3
