#pragma once
// A node whose content can be given a size.

#include "display/tree/DisplayObject.h"

namespace kestrel {

class ResizableObject : public DisplayObject {
public:
    // Raises "resize not implemented for " and the class name unless a subclass sizes itself.
    virtual void resize(double width, double height);

protected:
    ResizableObject() = default;
};

}  // namespace kestrel
