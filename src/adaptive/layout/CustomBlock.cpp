/*
 * Serves each block property from its own slot, filled on first request through a virtual build
 * hook. The default hooks forward to the parent, so an unchanged property is passed down a chain
 * of blocks. The properties are independent of each other here: a subclass that overrides only the
 * left edge still reports the parent's width, so related hooks must be overridden together.
 */
#include "adaptive/layout/CustomBlock.h"

#include "error/Error.h"

namespace kestrel {

// Checked up front because the default hooks use the parent unchecked, and only when a property is
// first requested.
CustomBlock::CustomBlock(LayoutBlockPtr parent) : parent_(std::move(parent)) {
    if (!parent_)
        throw Error("a derived block needs a parent block");
}

// The call through the member pointer is virtual, so a subclass's override runs. A getter called
// from a constructor would reach only the hooks of the class under construction, and its result
// would stay in the slot. The returned reference points into this block and must not outlive it.
const RXValuePtr& CustomBlock::cached(RXValuePtr& slot, RXValuePtr (CustomBlock::*build)()) {
    if (!slot)
        slot = (this->*build)();
    return slot;
}

const RXValuePtr& CustomBlock::getRCS() {
    return cached(rcs_, &CustomBlock::buildRCS);
}

const RXValuePtr& CustomBlock::getLeft() {
    return cached(left_, &CustomBlock::buildLeft);
}

const RXValuePtr& CustomBlock::getTop() {
    return cached(top_, &CustomBlock::buildTop);
}

const RXValuePtr& CustomBlock::getRight() {
    return cached(right_, &CustomBlock::buildRight);
}

const RXValuePtr& CustomBlock::getBottom() {
    return cached(bottom_, &CustomBlock::buildBottom);
}

const RXValuePtr& CustomBlock::getWidth() {
    return cached(width_, &CustomBlock::buildWidth);
}

const RXValuePtr& CustomBlock::getHeight() {
    return cached(height_, &CustomBlock::buildHeight);
}

const RXValuePtr& CustomBlock::getContentScale() {
    return cached(scale_, &CustomBlock::buildContentScale);
}

const RXValuePtr& CustomBlock::getContentWidth() {
    return cached(contentWidth_, &CustomBlock::buildContentWidth);
}

const RXValuePtr& CustomBlock::getContentHeight() {
    return cached(contentHeight_, &CustomBlock::buildContentHeight);
}

RXValuePtr CustomBlock::buildLeft() {
    return parent_->getLeft();
}

RXValuePtr CustomBlock::buildRight() {
    return parent_->getRight();
}

RXValuePtr CustomBlock::buildTop() {
    return parent_->getTop();
}

RXValuePtr CustomBlock::buildBottom() {
    return parent_->getBottom();
}

RXValuePtr CustomBlock::buildWidth() {
    return parent_->getWidth();
}

RXValuePtr CustomBlock::buildHeight() {
    return parent_->getHeight();
}

RXValuePtr CustomBlock::buildContentScale() {
    return parent_->getContentScale();
}

RXValuePtr CustomBlock::buildContentWidth() {
    return parent_->getContentWidth();
}

RXValuePtr CustomBlock::buildContentHeight() {
    return parent_->getContentHeight();
}

RXValuePtr CustomBlock::buildRCS() {
    return parent_->getRCS();
}

}  // namespace kestrel
