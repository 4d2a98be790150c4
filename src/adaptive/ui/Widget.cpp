/*
 * Binds a display node to a layout block and brings it up to date once per update. Invalidations
 * only set flags: a content size change makes a repaint pending, while a change of left, top or
 * scale makes those numbers be read again. The update then repaints if needed, places the node and
 * steps the animations. Placement runs at every update with a block, so it also follows a changed
 * parent chain or enclosing matrix.
 */
#include "adaptive/ui/Widget.h"

#include <cmath>

#include "adaptive/layout/DisplayNodeValue.h"
#include "adaptive/layout/ILayoutBlock.h"
#include "adaptive/layout/WidgetRootBlock.h"
#include "adaptive/rx/DynamicValue.h"
#include "adaptive/ui/WidgetDebugDraw.h"
#include "display/render/Render2D.h"
#include "fx/list/FXList.h"
#include "log/Logger.h"

namespace kestrel {

void Widget::PlacementInput::bind(const RXValuePtr& source, IRXListener* listener) {
    value = source;
    const auto* fixed = dynamic_cast<const RXConstant*>(source.get());
    constant = fixed != nullptr;
    number = fixed ? DynamicValue::ToNumber(fixed->value) : 0;
    if (!constant)
        value->listen(listener);
}

// Resetting the whole input also drops the value pointer, so onValueInvalidated no longer matches
// the old source.
void Widget::PlacementInput::unbind(IRXListener* listener) {
    if (value && !constant)
        value->unlisten(listener);
    *this = PlacementInput();
}

void Widget::PlacementInput::refresh() {
    if (!constant)
        number = DynamicValue::ToNumber(value->getValue());
}

Widget::Widget() {
    // The proxies live as long as the widget and assigning a block only changes their target, so
    // listening once is enough.
    contentWidth->listen(this);
    contentHeight->listen(this);
}

Widget::~Widget() {
    // The root block is shared and may outlive the widget, so its link back is cut here.
    if (rootBlock_)
        static_cast<WidgetRootBlock&>(*rootBlock_).forgetOwner();
}

void Widget::dispose() {
    resetFX();
    unassignBlock();
    DisplayObject::dispose();
}

void Widget::assignBlock(LayoutBlockPtr block) {
    unassignBlock();
    block_ = std::move(block);
    // This pointer is compared by address only; clearing it lets an unplaceable new block be
    // logged even if it reuses an old address.
    unplaceableBlock_ = nullptr;
    if (block_) {
        contentWidth->setTarget(block_->getContentWidth());
        contentHeight->setTarget(block_->getContentHeight());
        left_.bind(block_->getLeft(), this);
        top_.bind(block_->getTop(), this);
        scale_.bind(block_->getContentScale(), this);
        placementStale_ = true;
        // Stays null when the reference value is not a constant or holds no node value; place then
        // reads it from the block each time.
        const auto* rcs = dynamic_cast<const RXConstant*>(block_->getRCS().get());
        constantRcs_ = rcs ? rcs->value.objectAs<DisplayNodeValue>() : nullptr;
    }
    queueRepaint();
}

void Widget::unassignBlock() {
    if (!block_)
        return;
    block_.reset();
    left_.unbind(this);
    top_.unbind(this);
    scale_.unbind(this);
    constantRcs_.reset();
    contentWidth->setTarget(nullptr);
    contentHeight->setTarget(nullptr);
}

void Widget::onValueInvalidated(IRXValue* value, RXChain&) {
    // A moved or rescaled block needs no new layout, so only the placement numbers are marked and
    // the content is not repainted.
    if (value == left_.value.get() || value == top_.value.get() || value == scale_.value.get())
        placementStale_ = true;
    else
        queueRepaint();
}

void Widget::queueRepaint() {
    if (block_)
        sizeValid_ = false;
}

void Widget::repaint(double, double) {}

void Widget::doOwnUpdate(double dt) {
    if (block_) {
        if (!sizeValid_) {
            // Set before the repaint, so that a queueRepaint made from inside it stays pending for
            // the next update.
            sizeValid_ = true;
            width_ = DynamicValue::ToNumber(contentWidth->getValue());
            height_ = DynamicValue::ToNumber(contentHeight->getValue());
            repaint(width_, height_);
        }
        // The repaint may have dropped the block.
        if (block_)
            place();
    }
    if (fx_)
        fx_->update(dt);
}

void Widget::place() {
    const DisplayObject* rcs = constantRcs_
                                   ? constantRcs_->node()
                                   : DisplayNodeValue::NodeOf(block_->getRCS()->getValue());
    const Widget* enclosing = nullptr;
    const DisplayObject* n = parent();
    // Climbs to the reference object, noting the nearest widget strictly below it. A null
    // reference object is never met, so the climb ends at the root with n null and counts as out
    // of reach.
    for (; n && n != rcs; n = n->parent()) {
        if (!enclosing)
            enclosing = dynamic_cast<const Widget*>(n);
    }
    if (!n) {
        if (unplaceableBlock_ != block_.get()) {
            unplaceableBlock_ = block_.get();
            Log.error("ui", "out of tree rcs not implemented");
        }
        return;
    }
    if (placementStale_) {
        placementStale_ = false;
        left_.refresh();
        top_.refresh();
        scale_.refresh();
    }
    const double scale = scale_.number;
    const Matrix2D m(scale, 0, left_.number, 0, scale, top_.number);

    // A scale of 0 (or an enclosing matrix without one) has no pixel density to rasterise at.
    const double prescale = enclosing ? scale / enclosing->widgetMatrix_.a : scale;
    // With a content scale of 3 inside a widget whose matrix scales by 2, the own prescale becomes
    // 1.5. It is set only when it differs from the current one.
    if (std::isfinite(prescale) && prescale > 0 && prescale != ownPrescale())
        setOwnPrescale(prescale);

    Transform2D& t = transform();
    if (enclosing) {
        // The block's numbers are relative to the reference object, so the enclosing matrix is
        // divided out. With an outer scale of 2 and offset of 10, a block at scale 2 and left 30
        // gets a local scale of 1 and offset of (30 - 10) / 2 = 10.
        const Matrix2D& outer = enclosing->widgetMatrix_;
        Matrix2D inverse;
        outer.invert(inverse);
        inverse.append(m, t);
        outer.append(t, widgetMatrix_);
    } else {
        t.copyFrom(m);
        widgetMatrix_.copyFrom(m);
    }
    // The matrix was written directly, so parts derived from the former one no longer hold.
    t.invalidateDecomposition();
}

void Widget::render(Render2D& render) {
    DisplayObject::render(render);
    if (WidgetDebugDraw::Enabled(render))
        drawDebugFrame(render);
}

bool Widget::containsPoint(double x, double y) const {
    // Comparisons with a size that is not a number are false, so no point is inside before the
    // first repaint.
    return 0 <= x && x <= width_ && 0 <= y && y <= height_;
}

void Widget::extendByRect(AABB& box) const {
    if (std::isfinite(width_) && std::isfinite(height_)) {
        box.extendPoint(0, 0);
        box.extendPoint(width_, height_);
    }
}

void Widget::drawDebugFrame(Render2D& render) {
    const double w = width_, h = height_;
    if (!std::isfinite(w) || !std::isfinite(h))
        return;
    // Line thickness in design units shrinks as the prescale grows: at a prescale of 2 it is 0.5.
    const double t = 1 / prescale();
    render.pushColor(1, 0, 1, 0.6, 1);
    render.setTexture(0, render.empty_texture());
    render.drawQuad(0, 0, w, t, 0, 0, 0, 0);
    render.drawQuad(0, h - t, w, h, 0, 0, 0, 0);
    render.drawQuad(0, 0, t, h, 0, 0, 0, 0);
    render.drawQuad(w - t, 0, w, h, 0, 0, 0, 0);
    render.popColor();
}

const LayoutBlockPtr& Widget::getRootBlock() {
    // Built on the proxies, not on the current block's values, so the same root block keeps
    // following the size after another block is assigned.
    if (!rootBlock_)
        rootBlock_ = std::make_shared<WidgetRootBlock>(this, contentWidth, contentHeight);
    return rootBlock_;
}

FXWrap* Widget::runFX(LuaState* lua, FX* fx) {
    if (!fx_)
        fx_ = std::make_unique<FXList>(lua);
    FXWrap* wrap = fx_->run(fx);
    fx_->updateSingle(wrap, 0);
    return wrap;
}

void Widget::resetFX() {
    if (fx_)
        fx_->finishAll();
}

}  // namespace kestrel
