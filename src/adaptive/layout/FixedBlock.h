#pragma once
// A root block with settable edges and content scale; width, height and the content size are
// derived from them on first request.

#include <memory>

#include "adaptive/layout/ILayoutBlock.h"
#include "adaptive/rx/RXValues.h"

namespace kestrel {

class DisplayObject;

class FixedBlock : public ILayoutBlock {
public:
    // The reference object is held counted. Edges start at left 0, top 0, right 1, bottom 1,
    // scale 1.
    explicit FixedBlock(DisplayObject* rcs);

    const RXValuePtr& getRCS() override { return rcs_; }
    const RXValuePtr& getLeft() override { return left_; }
    const RXValuePtr& getTop() override { return top_; }
    const RXValuePtr& getRight() override { return right_; }
    const RXValuePtr& getBottom() override { return bottom_; }
    const RXValuePtr& getWidth() override;
    const RXValuePtr& getHeight() override;
    const RXValuePtr& getContentScale() override { return scale_; }
    const RXValuePtr& getContentWidth() override;
    const RXValuePtr& getContentHeight() override;

    // Each sets its variable: an equal value tells nobody, another notifies at once.
    void setLeft(double value);
    void setTop(double value);
    void setRight(double value);
    void setBottom(double value);
    void setScale(double value);

    std::string className() const override { return "FixedBlock"; }

private:
    static void Set(const RXValuePtr& variable, double value);

    RXValuePtr rcs_;
    RXValuePtr left_, top_, right_, bottom_, scale_;
    RXValuePtr width_, height_, contentWidth_, contentHeight_;
};

}  // namespace kestrel
