/*
 * Connects a Scroller to touches, the wheel, layout sizes and the displayed content. Sizes come
 * from reactive values: a change marks them stale, and they are read again when the chain runs the
 * issued action. A finger is accepted on the widget itself but followed through the root until it
 * lifts. Each update steps the scroller, then publishes the visible window and shifts the content
 * by the new offset.
 */
#include "adaptive/ui/ScrollingWidget.h"

#include <cmath>
#include <utility>

#include "adaptive/layout/ILayoutBlock.h"
#include "adaptive/rx/DynamicValue.h"
#include "adaptive/ui/IScrollCallback.h"
#include "adaptive/ui/controllers/LuaController.h"
#include "display/events/MouseWheelEvent.h"
#include "display/events/UIEvent.h"
#include "log/Logger.h"
#include "math/Point2D.h"

namespace kestrel {

ScrollingWidget::ScrollingWidget(int32_t flags) : flags_(flags) {
    content_ = DisplayObject::Make();
    appendChild(content_.get());
    contentBegin_->listen(this);
    contentEnd_->listen(this);
    // Both listeners capture a bare this, so they test this token first and do nothing once the
    // widget has gone.
    std::weak_ptr<const bool> alive = liveness();
    touchListener_ = EventListener::Make([this, alive](UIEvent& e) {
        if (!alive.expired())
            onTouch(e);
    });
    rootListener_ = EventListener::Make([this, alive](UIEvent& e) {
        if (!alive.expired())
            onRootTouch(e);
    });
    addListener(UIEvent::Touch, touchListener_);
    bringSizesUpToDate();
}

ScrollingWidget::~ScrollingWidget() {
    unlistenRoot();
}

void ScrollingWidget::dispose() {
    unlistenRoot();
    scroller_.dispose();
    contentBegin_->unlisten(this);
    contentEnd_->unlisten(this);
    Widget::dispose();
}

void ScrollingWidget::assignContentBlock(LayoutBlockPtr block) {
    // The scrolled axis decides which length is followed; a null block leaves the proxy without a
    // target.
    contentEnd_->setTarget(!block         ? nullptr
                           : horizontal() ? block->getContentWidth()
                                          : block->getContentHeight());
}

void ScrollingWidget::onValueInvalidated(IRXValue* value, RXChain& chain) {
    Widget::onValueInvalidated(value, chain);
    // One issued action serves however many values change before it runs.
    if (sizesStale_)
        return;
    sizesStale_ = true;
    std::weak_ptr<const bool> alive = liveness();
    chain.issue([this, alive] {
        // The flag may already be down, for instance because scrollTo has read the sizes in the
        // meantime.
        if (!alive.expired() && sizesStale_)
            bringSizesUpToDate();
    });
}

void ScrollingWidget::bringSizesUpToDate() {
    sizesStale_ = false;
    RXProxy& length = horizontal() ? *contentWidth : *contentHeight;
    scroller_.setContainer(0, DynamicValue::ToNumber(length.getValue()));
    scroller_.setContent(DynamicValue::ToNumber(contentBegin_->getValue()),
                         DynamicValue::ToNumber(contentEnd_->getValue()));
    publishWindow();
}

void ScrollingWidget::publishWindow() {
    windowBegin_->setValue(scroller_.getWindowBegin());
    windowEnd_->setValue(scroller_.getWindowEnd());
}

void ScrollingWidget::shiftContent() {
    if (horizontal())
        content_->transform().setX(-scroller_.getOffset());
    else
        content_->transform().setY(-scroller_.getOffset());
}

void ScrollingWidget::repaint(double width, double height) {
    scroller_.setContainer(0, horizontal() ? width : height);
}

void ScrollingWidget::doOwnUpdate(double dt) {
    Widget::doOwnUpdate(dt);
    if (sizesStale_) {
        // The change that made them stale ended before its chain resolved (a listener
        // failed): say so once, and carry on with sizes read now.
        if (!staleLogged_) {
            staleLogged_ = true;
            Log.error("ui", "should not happen!");
        }
        bringSizesUpToDate();
    }
    scroller_.update(dt);
    publishWindow();
    shiftContent();
    // Measures how long fingers have rested without starting a scroll, for the delay test in
    // moveTouch.
    if (!touches_.empty() && !started_)
        captureTime_ += dt;
}

void ScrollingWidget::render(Render2D& render) {
    // The offset may have changed since the last update, as setScroll moves it without shifting
    // the content.
    shiftContent();
    Widget::render(render);
}

void ScrollingWidget::scrollTo(double offset) {
    // Read first, because the scroller clamps the target to its bounds and these must match the
    // current sizes.
    bringSizesUpToDate();
    scroller_.scrollTo(offset);
    publishWindow();
}

void ScrollingWidget::setScroll(double offset) {
    bringSizesUpToDate();
    scroller_.resetScroll(offset);
    publishWindow();
}

void ScrollingWidget::setContentAlign(double align) {
    scroller_.setContentAlign(align);
    bringSizesUpToDate();
}

void ScrollingWidget::setScrollCallback(std::shared_ptr<IScrollCallback> callback) {
    scroller_.setCallback(std::move(callback));
}

void ScrollingWidget::onTouch(UIEvent& event) {
    if (disposed())
        return;
    if (event.type() == UIEvent::TouchBegin) {
        beginTouch(event);
    } else if (event.type() == MouseWheelEvent::Scroll && !event.canceled()) {
        // Cancelling marks the wheel event as used, so that another scrolling widget that receives
        // it does not move as well.
        event.cancel();
        scroller_.push(-static_cast<MouseWheelEvent&>(event).delta() * PIXELS_PER_SCROLL);
    }
}

void ScrollingWidget::beginTouch(UIEvent& event) {
    // A finger already claimed for this axis is left to its owner. The mark set at the end of this
    // method makes the same claim for this widget.
    if (horizontal() ? LuaController::Claimed(event, "drag_x")
                     : LuaController::Claimed(event, "drag_y"))
        return;
    if (touches_.count(event.touchId()))
        return;
    Touch touch;
    // The inverse is kept for the whole touch, so all positions of this finger are measured in the
    // same coordinates even if the widget moves meanwhile.
    getGlobalTransform().invert(touch.inverse);
    Point2D p;
    touch.inverse.transformPoint(event.globalX(), event.globalY(), p);
    touch.x = touch.tx = p.x;
    touch.y = touch.ty = p.y;
    touches_[event.touchId()] = touch;
    // Only the first finger captures the scroller and listens at the root; later ones join the
    // running capture. The root is remembered so that the listener is removed from the same
    // object.
    if (touches_.size() == 1) {
        scroller_.capture();
        captureTime_ = 0;
        root_ = DisplayObjectRef(this->root());
        root_->addListener(UIEvent::Touch, rootListener_);
    }
    event.putExtra(horizontal() ? "drag_x" : "drag_y", true);
}

void ScrollingWidget::onRootTouch(UIEvent& event) {
    auto found = touches_.find(event.touchId());
    // The root also reports fingers that did not begin here, and these have no entry.
    if (found == touches_.end() || disposed())
        return;
    const std::string& type = event.type();
    if (type == UIEvent::TouchMove) {
        moveTouch(event, found->second);
    } else if (type == UIEvent::TouchEnd || type == UIEvent::TouchCancel) {
        touches_.erase(found);
        if (touches_.empty()) {
            scroller_.releaseCapture();
            endScroll();
            unlistenRoot();
        }
    }
}

void ScrollingWidget::moveTouch(UIEvent& event, Touch& touch) {
    Point2D p;
    touch.inverse.transformPoint(event.globalX(), event.globalY(), p);
    const double dx = p.x - touch.x;
    const double dy = p.y - touch.y;
    const bool alongX = (flags_ & SCROLL_HORIZONTAL) != 0;
    const bool alongY = (flags_ & SCROLL_VERTICAL) != 0;
    if (started_) {
        // Each finger adds its share of the movement: two fingers that both move by 10 scroll by 5
        // + 5 = 10, not 20. The sign is turned because dragging forward lowers the offset.
        const double n = static_cast<double>(touches_.size());
        if (alongX)
            scroller_.moveCapture(-dx / n);
        if (alongY)
            scroller_.moveCapture(-dy / n);
        touch.x = p.x;
        touch.y = p.y;
        return;
    }
    const bool held = captureTime_ > SCROLL_DELAY;
    // A scroll starts once a finger has gone the threshold distance, or at the slightest movement
    // after the delay has passed.
    auto passes = [held](double d) { return std::abs(d) >= SCROLL_THRESHOLD || (d != 0 && held); };
    if ((alongX && passes(dx)) || (alongY && passes(dy))) {
        started_ = true;
        // Measures from the positions noted before this event, which leaves out the distance spent
        // on reaching the threshold. If a finger goes from 0 to 4 and starts the scroll at 12, its
        // base becomes 4, and a next move to 15 scrolls by 11.
        for (auto& [id, t] : touches_) {
            t.x = t.tx;
            t.y = t.ty;
        }
        // Keeps the children from taking hits during the scroll; endScroll allows them again.
        setHitChildren(false);
    }
    touch.tx = p.x;
    touch.ty = p.y;
}

void ScrollingWidget::endScroll() {
    // A touch that never became a scroll leaves the children's hit setting alone.
    if (started_) {
        started_ = false;
        setHitChildren(true);
    }
}

void ScrollingWidget::breakScrolling() {
    // With no entries left, further events of fingers still on the screen are ignored until they
    // touch anew.
    touches_.clear();
    scroller_.releaseCapture();
    endScroll();
    unlistenRoot();
}

void ScrollingWidget::unlistenRoot() {
    // Nothing to undo when no touch is being followed, so dispose and the destructor may both call
    // this.
    if (!root_)
        return;
    root_->removeListener(UIEvent::Touch, rootListener_.get());
    root_.reset();
}

}  // namespace kestrel
