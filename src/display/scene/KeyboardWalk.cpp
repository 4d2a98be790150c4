#include "display/scene/KeyboardWalk.h"

namespace kestrel {

void KeyboardWalk::Visit(DisplayObject& node, const std::function<void(DisplayObject&)>& visit) {
    if (!node.visible())
        return;
    // A listener may change the tree: the walk holds each node it is at.
    const DisplayObjectRef hold(&node);
    for (DisplayObjectRef child = node.lastChild(); child;) {
        DisplayObjectRef previous = child->prevSibling();
        Visit(*child, visit);
        child = previous;
    }
    if (node.keyboardListener() && !node.disposed())
        visit(node);
}

}  // namespace kestrel
