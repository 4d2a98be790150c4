#include "adaptive/layout/CustomBlock.h"

#include "error/Error.h"

namespace kestrel {

CustomBlock::CustomBlock(LayoutBlockPtr parent) : parent_(std::move(parent)) {
    if (!parent_)
        throw Error("a derived block needs a parent block");
}

const RXValuePtr& CustomBlock::getRCS() {
    if (!rcs_)
        rcs_ = buildRCS();
    return rcs_;
}

const RXValuePtr& CustomBlock::getLeft() {
    if (!left_)
        left_ = buildLeft();
    return left_;
}

const RXValuePtr& CustomBlock::getTop() {
    if (!top_)
        top_ = buildTop();
    return top_;
}

const RXValuePtr& CustomBlock::getRight() {
    if (!right_)
        right_ = buildRight();
    return right_;
}

const RXValuePtr& CustomBlock::getBottom() {
    if (!bottom_)
        bottom_ = buildBottom();
    return bottom_;
}

const RXValuePtr& CustomBlock::getWidth() {
    if (!width_)
        width_ = buildWidth();
    return width_;
}

const RXValuePtr& CustomBlock::getHeight() {
    if (!height_)
        height_ = buildHeight();
    return height_;
}

const RXValuePtr& CustomBlock::getContentScale() {
    if (!scale_)
        scale_ = buildContentScale();
    return scale_;
}

const RXValuePtr& CustomBlock::getContentWidth() {
    if (!contentWidth_)
        contentWidth_ = buildContentWidth();
    return contentWidth_;
}

const RXValuePtr& CustomBlock::getContentHeight() {
    if (!contentHeight_)
        contentHeight_ = buildContentHeight();
    return contentHeight_;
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
