#pragma once
// The block of a widget's own space: left and top 0, right and width its content width, bottom
// and height its content height, content scale 1, and the widget itself as the reference
// object.
//
// The widget owns this block, so the block names it uncounted (a counted owner would keep both
// alive for ever); the widget calls forgetOwner() before it goes, and from then on the block's
// reference object is none.

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class DisplayObject;
class DisplayNodeValue;

class WidgetRootBlock : public ILayoutBlock {
public:
    WidgetRootBlock(DisplayObject* owner, RXValuePtr width, RXValuePtr height);

    const RXValuePtr& getRCS() override { return owner_; }
    const RXValuePtr& getLeft() override { return zero_; }
    const RXValuePtr& getTop() override { return zero_; }
    const RXValuePtr& getRight() override { return width_; }
    const RXValuePtr& getBottom() override { return height_; }
    const RXValuePtr& getWidth() override { return width_; }
    const RXValuePtr& getHeight() override { return height_; }
    const RXValuePtr& getContentScale() override { return one_; }
    const RXValuePtr& getContentWidth() override { return width_; }
    const RXValuePtr& getContentHeight() override { return height_; }

    void forgetOwner();

    std::string className() const override { return "WidgetRootBlock"; }

private:
    std::shared_ptr<DisplayNodeValue> ownerNode_;
    RXValuePtr owner_;
    RXValuePtr width_, height_;
    RXValuePtr zero_, one_;
};

}  // namespace kestrel
