#pragma once
// A layout block: a rectangle whose every edge and size is a reactive value. Edges, width and
// height are pixels in the local space of the block's reference display object (its RCS); the
// content scale is pixels per design unit, and the content width and height are the block's
// size in design units. Every operation returns the same value object on every call.
//
// Blocks are shared objects (a derived block keeps its parent alive) and travel inside a Value
// as an Object, so a reactive value can hold a block.

#include <cstdint>
#include <memory>
#include <string>

#include "adaptive/rx/RX.h"
#include "data/Value.h"

namespace kestrel {

class ILayoutBlock : public Object {
public:
    // The property codes, as a block read through a reactive value names them.
    enum Property : int32_t {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
        Width = 4,
        Height = 5,
        ContentWidth = 6,
        ContentHeight = 7,
        ContentScale = 8,
        RCS = 9
    };
    static constexpr int32_t PropertyCount = 10;

    // The value's display object is read with DisplayNodeValue::NodeOf.
    virtual const RXValuePtr& getRCS() = 0;
    virtual const RXValuePtr& getLeft() = 0;
    virtual const RXValuePtr& getTop() = 0;
    virtual const RXValuePtr& getRight() = 0;
    virtual const RXValuePtr& getBottom() = 0;
    virtual const RXValuePtr& getWidth() = 0;
    virtual const RXValuePtr& getHeight() = 0;
    virtual const RXValuePtr& getContentScale() = 0;
    virtual const RXValuePtr& getContentWidth() = 0;
    virtual const RXValuePtr& getContentHeight() = 0;

    // The value of the property with that code; raises "invalid property index" for a code
    // outside 0 to 9.
    const RXValuePtr& getProperty(int32_t property);

    std::string className() const override { return "ILayoutBlock"; }
};

using LayoutBlockPtr = std::shared_ptr<ILayoutBlock>;

}  // namespace kestrel
