/*
 * Builds and tears down parent-linked chains of path components. A node's text is made by climbing
 * to the nearest ancestor that already has one and appending names on the way down, then kept in
 * that node.
 */
#include "vfs/PathNode.h"

#include <vector>

namespace kestrel {

PathNode::PathNode(PathNodePtr parent, std::string name)
    : parent_(std::move(parent)), name_(std::move(name)) {}

PathNode::~PathNode() {
    PathNodePtr p = std::move(parent_);
    // Only a node nobody else holds is taken apart. Its parent is moved out first, so its own
    // destructor finds nothing to climb; a shared node ends the walk.
    while (p && p.use_count() == 1) {
        PathNodePtr next = std::move(const_cast<PathNode&>(*p).parent_);
        p = std::move(next);
    }
}

const std::string& PathNode::fullText() const {
    if (fullBuilt_)
        return full_;
    // Walk up to the nearest node whose text is built, then join downwards.
    std::vector<const PathNode*> chain;
    const PathNode* n = this;
    while (n && !n->fullBuilt_) {
        chain.push_back(n);
        n = n->parent_.get();
    }
    std::string text = n ? n->full_ : std::string();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The separator depends on having a parent, not on text being non-empty: a first component
        // "" followed by "a" gives "/a".
        if ((*it)->parent_)
            text += '/';
        text += (*it)->name_;
    }
    full_ = std::move(text);
    fullBuilt_ = true;
    return full_;
}

std::string PathNode::ConcatList(const PathNode* node) {
    return node ? node->fullText() : std::string();
}

int PathNode::Count(const PathNode* node) {
    int count = 0;
    for (; node; node = node->parent_.get())
        ++count;
    return count;
}

}  // namespace kestrel
