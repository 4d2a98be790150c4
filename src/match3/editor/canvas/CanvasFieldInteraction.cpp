/*
 * Routes input on the canvas field to the current tool, and handles wheel zoom, undo and redo
 * itself. Touch handlers turn the pointer into canvas pixels and keep the latest point in lastX_
 * and lastY_, which also stands as the end point when a touch is cut short. selectTool and
 * deselectTool switch the field's layer view along with the tool. The flag currentToolTouching_
 * changes only in setTouching, so it and the context's autocommit lock stay in step.
 */
#include "match3/editor/canvas/CanvasFieldInteraction.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/events/KeyEvent.h"
#include "display/events/MouseWheelEvent.h"
#include "display/events/UIEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/tool/Tool.h"
#include "match3/editor/context/Context.h"
#include "math/Point2D.h"

namespace match3 {

CanvasFieldInteraction::CanvasFieldInteraction(CanvasField& field, Context& context)
    : field_(field), context_(context) {
    using kestrel::EventListener;
    using kestrel::UIEvent;
    // Kept as members because the destructor removes the same objects by pointer. Touch move, end
    // and cancel are attached later, in onTouchBegin.
    touchBegin_ = EventListener::Make([this](UIEvent& e) { onTouchBegin(e); });
    touchMove_ = EventListener::Make([this](UIEvent& e) { onTouchMove(e); });
    touchEnd_ = EventListener::Make([this](UIEvent& e) { onTouchEnd(e, false); });
    touchCancel_ = EventListener::Make([this](UIEvent& e) { onTouchEnd(e, true); });
    touchMovePassive_ = EventListener::Make([this](UIEvent& e) { onTouchMovePassive(e); });
    wheel_ = EventListener::Make([this](UIEvent& e) { onWheel(e); });
    keyboard_ = EventListener::Make([this](UIEvent& e) { onKey(e); });
    field_.addListener(UIEvent::TouchBegin, touchBegin_);
    field_.addListener(kestrel::MouseWheelEvent::Scroll, wheel_);
    field_.addListener(kestrel::KeyEvent::Keyboard, keyboard_);
    field_.addListener(UIEvent::TouchMovePassive, touchMovePassive_);
    field_.setKeyboardListener(true);
}

CanvasFieldInteraction::~CanvasFieldInteraction() {
    // Gives the lock back without calling the tool, which gets no onTouchEnd from here. The
    // listeners capture this, so they have to come off before the object goes.
    setTouching(false);
    using kestrel::UIEvent;
    field_.removeListener(UIEvent::TouchBegin, touchBegin_.get());
    field_.removeListener(kestrel::MouseWheelEvent::Scroll, wheel_.get());
    field_.removeListener(kestrel::KeyEvent::Keyboard, keyboard_.get());
    field_.removeListener(UIEvent::TouchMovePassive, touchMovePassive_.get());
    if (root_) {
        root_->removeListener(UIEvent::TouchEnd, touchEnd_.get());
        root_->removeListener(UIEvent::TouchMove, touchMove_.get());
        root_->removeListener(UIEvent::TouchCancel, touchCancel_.get());
    }
}

void CanvasFieldInteraction::setTool(Tool* tool) {
    deselectTool();
    // A tool chosen while Space is held stays when Space is released.
    prevTool_ = nullptr;
    selectTool(tool);
}

void CanvasFieldInteraction::reset() {
    // Saved first, since deselectTool clears currentTool_. prevTool_ is left alone, so after a
    // reset with Space held the release can still bring the earlier tool back.
    Tool* tool = currentTool_;
    deselectTool();
    selectTool(tool);
}

void CanvasFieldInteraction::canvasPoint(const kestrel::UIEvent& event, double& x,
                                         double& y) const {
    kestrel::Point2D p(event.globalX(), event.globalY());
    field_.contents().globalToLocal(p);
    x = p.x;
    y = p.y;
}

void CanvasFieldInteraction::storePosition(const kestrel::UIEvent& event) {
    canvasPoint(event, lastX_, lastY_);
}

void CanvasFieldInteraction::onTouchBegin(kestrel::UIEvent& event) {
    using kestrel::UIEvent;
    if (!root_) {
        root_ = kestrel::DisplayObjectRef(field_.root());
        root_->addListener(UIEvent::TouchEnd, touchEnd_);
        root_->addListener(UIEvent::TouchMove, touchMove_);
        root_->addListener(UIEvent::TouchCancel, touchCancel_);
    }
    const int32_t id = event.touchId();
    // Inserting before the size test records extra fingers too. If the primary finger lifts while
    // a second stays down, a third makes the size 2 and is ignored.
    if (!capturedTouches_.insert(id).second || capturedTouches_.size() != 1)
        return;
    primaryTouch_ = id;
    storePosition(event);
    Tool* tool = currentTool_;
    if (!tool)
        return;
    setTouching(true);
    tool->touching = true;
    tool->onTouchBegin(lastX_, lastY_);
    // The tool's onTouchBegin may have led to a tool change or ended the touch; the first move
    // goes out only if neither happened.
    if (currentTool_ == tool && currentToolTouching_)
        tool->onTouchMove(lastX_, lastY_);
}

void CanvasFieldInteraction::onTouchMove(kestrel::UIEvent& event) {
    const int32_t id = event.touchId();
    if (id != primaryTouch_ || !capturedTouches_.count(id))
        return;
    const double x = lastX_, y = lastY_;
    storePosition(event);
    // A move to where the touch already is (the input's re-test, the release's own move) is
    // no motion.
    if (lastX_ == x && lastY_ == y)
        return;
    // After a tool change cancels the touch, the finger stays captured and its position is still
    // stored, but the new tool hears nothing until a fresh press.
    if (currentTool_ && currentToolTouching_)
        currentTool_->onTouchMove(lastX_, lastY_);
}

void CanvasFieldInteraction::onTouchEnd(kestrel::UIEvent& event, bool interrupted) {
    const int32_t id = event.touchId();
    if (!capturedTouches_.count(id))
        return;
    if (id == primaryTouch_) {
        storePosition(event);
        if (Tool* tool = currentTool_; tool && currentToolTouching_) {
            tool->onTouchEnd(lastX_, lastY_, interrupted);
            tool->touching = false;
        }
        // Released after the tool's last edits, so that they join the touch's undo step.
        setTouching(false);
    }
    capturedTouches_.erase(id);
}

void CanvasFieldInteraction::onTouchMovePassive(kestrel::UIEvent& event) {
    // With a touch down, a passive move is another finger before it presses.
    if (!capturedTouches_.empty())
        return;
    const double x = lastX_, y = lastY_;
    storePosition(event);
    // Before the first event the stored point is not a number, which equals nothing, so the first
    // passive move gets through.
    if (lastX_ == x && lastY_ == y)
        return;
    if (currentTool_)
        currentTool_->onTouchMovePassive(lastX_, lastY_);
}

void CanvasFieldInteraction::onWheel(kestrel::UIEvent& event) {
    const auto* wheel = dynamic_cast<const kestrel::MouseWheelEvent*>(&event);
    if (!wheel || !std::isfinite(wheel->delta()))
        return;
    double x = 0, y = 0;
    canvasPoint(event, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // From zoom 1, a delta of 3 gives 1.3, a delta of 20 gives 3 and is cut to 2, and a delta of
    // -10 gives 0 and is raised to 0.2. A delta that is not a number would pass through both
    // comparisons, hence the check above.
    const double zoom =
        std::max(std::min(field_.getZoom() + ZoomSpeed * wheel->delta(), MaxZoom), MinZoom);
    field_.changeZoomFromPoint(x, y, zoom);
}

void CanvasFieldInteraction::onKey(kestrel::UIEvent& event) {
    auto* key = dynamic_cast<kestrel::KeyEvent*>(&event);
    if (!key)
        return;
    const auto code = static_cast<int32_t>(key->keyCode());
    if (code == SpaceKey) {
        if (key->keyDown()) {
            // Key repeat can send further downs; without this test prevTool_ would become the hand
            // itself and the release could not restore the earlier tool.
            if (currentTool_ == &temporaryHandTool_)
                return;
            // A touch in progress ends with its own tool before the hand takes over.
            cancelToolTouch();
            prevTool_ = currentTool_;
            selectTool(&temporaryHandTool_);
        } else if (prevTool_) {
            cancelToolTouch();
            selectTool(std::exchange(prevTool_, nullptr));
        }
        return;
    }
    if (key->keyDown() && key->controlModified()) {
        if (code == ZKey) {
            if (key->shiftModified())
                context_.redo();
            else
                context_.undo();
            return;
        }
        if (code == YKey) {
            context_.redo();
            return;
        }
    }
    if (currentTool_)
        currentTool_->onKeyEvent(*key);
}

void CanvasFieldInteraction::selectTool(Tool* tool) {
    if (!tool)
        return;
    currentTool_ = tool;
    tool->select(field_);
    field_.setLayer(tool->getLayer());
}

void CanvasFieldInteraction::deselectTool() {
    Tool* tool = currentTool_;
    if (!tool)
        return;
    // Has to come while currentTool_ is still set, because cancelToolTouch takes the tool to
    // notify from it, and before deselect, so that the tool sees its touch end first.
    cancelToolTouch();
    tool->deselect();
    currentTool_ = nullptr;
    field_.setLayer(ToolLayer::Default);
}

void CanvasFieldInteraction::cancelToolTouch() {
    if (!currentToolTouching_)
        return;
    setTouching(false);
    if (Tool* tool = currentTool_) {
        tool->onTouchEnd(lastX_, lastY_, true);
        tool->touching = false;
    }
}

void CanvasFieldInteraction::setTouching(bool touching) {
    // Asking for the present state does nothing, which keeps each added lock matched by one
    // removal.
    if (touching == currentToolTouching_)
        return;
    currentToolTouching_ = touching;
    if (touching)
        context_.addAutocommitLock();
    else
        context_.removeAutocommitLock();
}

}  // namespace match3
