#pragma once
// One component of a Path. Nodes never change once made, so paths share their chains: a path
// one component longer is one new node whose parent is the old last node.

#include <memory>
#include <string>

namespace kestrel {

class PathNode;
using PathNodePtr = std::shared_ptr<const PathNode>;

class PathNode {
public:
    PathNode(PathNodePtr parent, std::string name);
    // Unlinks the chain above iteratively, so dropping a very long path cannot exhaust the stack.
    ~PathNode();
    PathNode(const PathNode&) = delete;
    PathNode& operator=(const PathNode&) = delete;

    const std::string& name() const { return name_; }
    const PathNodePtr& parent() const { return parent_; }
    // The names from the first component to this one, joined with "/"; built on first request.
    const std::string& fullText() const;

    // The node's full text, "" for none.
    static std::string ConcatList(const PathNode* node);
    // The number of nodes from this one up to the first component, 0 for none.
    static int Count(const PathNode* node);

private:
    PathNodePtr parent_;
    std::string name_;
    mutable std::string full_;
    mutable bool fullBuilt_ = false;
};

}  // namespace kestrel
