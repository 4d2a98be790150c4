#pragma once
// The order key events reach the tree: an invisible node is skipped with its whole subtree; at
// a visible node its children come first, from last to first, then the node itself when it
// listens to the keyboard. Topmost nodes thus come first, and a node after its descendants.

#include <functional>

#include "display/tree/DisplayObject.h"

namespace kestrel {

class KeyboardWalk {
public:
    static void Visit(DisplayObject& node, const std::function<void(DisplayObject&)>& visit);
};

}  // namespace kestrel
