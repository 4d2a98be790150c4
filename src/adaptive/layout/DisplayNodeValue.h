#pragma once
// A display object as a Value holds it: the value of a block's RCS. A held node is counted, so
// it stays readable for as long as the value; a named node is not, for a node that owns the
// value itself (a widget and its root block), which calls forget() before it goes.

#include <memory>
#include <string>

#include "data/Value.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class DisplayNodeValue : public Object {
public:
    static std::shared_ptr<DisplayNodeValue> Holding(DisplayObject* node);
    static std::shared_ptr<DisplayNodeValue> Naming(DisplayObject* node);

    DisplayObject* node() const { return node_; }
    // The value names no node from now on.
    void forget();
    // The node a value holds, or nullptr when it holds none.
    static DisplayObject* NodeOf(const Value& value);

    std::string className() const override { return "DisplayNodeValue"; }

    DisplayNodeValue(DisplayObject* node, bool counted)
        : node_(node), keep_(counted ? node : nullptr) {}

private:
    DisplayObject* node_;
    DisplayObjectRef keep_;
};

}  // namespace kestrel
