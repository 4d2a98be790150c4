#pragma once
// The base of every block derived from a parent block. Each property is built once, on its
// first request, by its build hook; the base's hooks return the parent's own value objects, so
// a subclass overrides only the hooks of the properties it changes.

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class CustomBlock : public ILayoutBlock {
public:
    // Raises "a derived block needs a parent block" without one.
    explicit CustomBlock(LayoutBlockPtr parent);

    const RXValuePtr& getRCS() override;
    const RXValuePtr& getLeft() override;
    const RXValuePtr& getTop() override;
    const RXValuePtr& getRight() override;
    const RXValuePtr& getBottom() override;
    const RXValuePtr& getWidth() override;
    const RXValuePtr& getHeight() override;
    const RXValuePtr& getContentScale() override;
    const RXValuePtr& getContentWidth() override;
    const RXValuePtr& getContentHeight() override;

    const LayoutBlockPtr& parent() const { return parent_; }

    std::string className() const override { return "CustomBlock"; }

protected:
    virtual RXValuePtr buildLeft();
    virtual RXValuePtr buildRight();
    virtual RXValuePtr buildTop();
    virtual RXValuePtr buildBottom();
    virtual RXValuePtr buildWidth();
    virtual RXValuePtr buildHeight();
    virtual RXValuePtr buildContentScale();
    virtual RXValuePtr buildContentWidth();
    virtual RXValuePtr buildContentHeight();
    virtual RXValuePtr buildRCS();

    const LayoutBlockPtr parent_;

private:
    // The slot's value, built by the hook when the slot is empty.
    const RXValuePtr& cached(RXValuePtr& slot, RXValuePtr (CustomBlock::*build)());

    RXValuePtr left_, top_, right_, bottom_, scale_, width_, height_, contentWidth_, contentHeight_,
        rcs_;
};

}  // namespace kestrel
