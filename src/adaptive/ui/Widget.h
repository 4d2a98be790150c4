#pragma once
// A display node bound to a layout block. Every frame it places itself so that its own space,
// in design units, covers the block's rectangle at the block's content scale; after a change of
// the block's content size it repaints once, on its next update, for the new width and height.
// It runs animations in a list of its own, made on the first runFX.
//
// Subclasses override repaint, doOwnUpdate, hasOwnUpdate, onValueInvalidated, dispose and the
// node's drawing and hit-test hooks; they call the base first in doOwnUpdate and
// onValueInvalidated, and last in dispose.
//
// A block whose reference object is not an ancestor of the widget cannot place it: the error
// "out of tree rcs not implemented" is logged once for that widget and block, and the widget
// stays where it is while the block's reference object is out of its reach.

#include <limits>
#include <memory>

#include "adaptive/rx/RXValues.h"
#include "display/tree/DisplayObject.h"
#include "math/Matrix2D.h"

namespace kestrel {

class DisplayNodeValue;
class FX;
class FXList;
class FXWrap;
class ILayoutBlock;
class LuaState;

using LayoutBlockPtr = std::shared_ptr<ILayoutBlock>;

class Widget : public DisplayObject, public IRXListener {
public:
    // The assigned block's content size; no target while no block is assigned.
    const std::shared_ptr<RXProxy> contentWidth = std::make_shared<RXProxy>();
    const std::shared_ptr<RXProxy> contentHeight = std::make_shared<RXProxy>();

    // Finishes the running animations, drops the block, then disposes the node.
    void dispose() override;
    // Drops the current block, binds the new one (none is allowed) and queues a repaint.
    virtual void assignBlock(LayoutBlockPtr block);
    // Forgets the block; the widget keeps its last size and transform.
    virtual void unassignBlock();
    // A change of a watched value queues a repaint.
    void onValueInvalidated(IRXValue* value, RXChain& chain) override;
    bool hasOwnUpdate() const override { return true; }
    // Repaint when pending, placement, then the widget's animations.
    void doOwnUpdate(double dt) override;
    // The node's drawing, then the debug frame when the developer flag "debug-draw" is on.
    void render(Render2D& render) override;
    // The block of the widget's own space (origin 0, content scale 1, reference object the
    // widget), made on first request.
    const LayoutBlockPtr& getRootBlock();
    // Runs fx (a node) in the widget's list and applies its first instant before returning.
    // The first call binds the list to lua; later calls keep that state.
    FXWrap* runFX(LuaState* lua, FX* fx);
    // Finishes every running animation of the widget.
    void resetFX();
    const LayoutBlockPtr& getBlock() const { return block_; }
    // The size of the last repaint, in design units; not a number before the first.
    double width() const { return width_; }
    double height() const { return height_; }
    // Maps the widget's design-unit space into the space of its block's reference object.
    const Matrix2D& widgetMatrix() const { return widgetMatrix_; }
    // The widget's animation list; null until the first runFX.
    FXList* fxList() const { return fx_.get(); }

protected:
    Widget();
    ~Widget() override;
    friend class DisplayObject;

    // Whether (x, y) lies in 0..width × 0..height, edges included.
    bool containsPoint(double x, double y) const;
    // Extends box by 0..width × 0..height once the widget has a size.
    void extendByRect(AABB& box) const;
    // Makes a repaint pending while a block is assigned.
    void queueRepaint();
    // Lays out the content for a new size in design units; the base does nothing.
    virtual void repaint(double width, double height);

private:
    // A number the placement reads: a constant's once, another's again after it changed (the
    // widget listens to it).
    struct PlacementInput {
        RXValuePtr value;
        bool constant = false;
        double number = 0;
        void bind(const RXValuePtr& source, IRXListener* listener);
        void unbind(IRXListener* listener);
        void refresh();
    };

    void place();
    void drawDebugFrame(Render2D& render);

    LayoutBlockPtr block_;
    PlacementInput left_, top_, scale_;
    bool placementStale_ = false;
    // The reference object of a block whose reference value is a constant; else read per frame.
    std::shared_ptr<DisplayNodeValue> constantRcs_;
    LayoutBlockPtr rootBlock_;
    bool sizeValid_ = false;
    // The block whose reference object was last found out of reach (logged once for it).
    const ILayoutBlock* unplaceableBlock_ = nullptr;
    double width_ = std::numeric_limits<double>::quiet_NaN();
    double height_ = std::numeric_limits<double>::quiet_NaN();
    Matrix2D widgetMatrix_;
    std::unique_ptr<FXList> fx_;
};

}  // namespace kestrel
