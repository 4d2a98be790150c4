#pragma once
// Turns the pointer, wheel and key events reaching the canvas field into calls on the current
// tool, zoom changes of the field and undo and redo on the editor context. While the current
// tool has a touch in progress it holds exactly one autocommit lock, so a touch from press to
// release is one undo step.
//
// The first touch that begins while no other is captured is the primary one; any other finger
// is ignored for as long as any touch is down, and so are passive moves then. The end, move and
// cancel listeners go on the field's root at the first touch, so a drag is followed outside the
// field. The wheel zooms about the pointer (a positive delta zooms in); Space gives the hand tool
// while held (a touch in progress first ends as interrupted); Ctrl+Z undoes, Ctrl+Shift+Z and
// Ctrl+Y redo (the context ignores them while a touch holds its lock); every other key goes to the
// tool.
//
// The canvas widget makes it beside the field and forwards its tool selection to it.

#include <limits>
#include <memory>
#include <set>

#include "display/tree/DisplayObject.h"
#include "display/tree/EventListener.h"
#include "match3/editor/canvas/tool/ToolHand.h"

namespace kestrel {
class UIEvent;
}

namespace match3 {

class CanvasField;
class Context;
class Tool;

class CanvasFieldInteraction {
public:
    static constexpr double MinZoom = 0.2;
    static constexpr double MaxZoom = 2;
    // Zoom change per unit of wheel delta.
    static constexpr double ZoomSpeed = 0.1;
    static constexpr int32_t SpaceKey = 32;
    static constexpr int32_t YKey = 89;
    static constexpr int32_t ZKey = 90;

    CanvasFieldInteraction(CanvasField& field, Context& context);
    // Releases a lock still held and leaves the field and its root.
    ~CanvasFieldInteraction();
    CanvasFieldInteraction(const CanvasFieldInteraction&) = delete;
    CanvasFieldInteraction& operator=(const CanvasFieldInteraction&) = delete;

    // Deselects the current tool (a touch in progress ends as interrupted), then selects tool
    // (null: none).
    void setTool(Tool* tool);
    Tool* getTool() const { return currentTool_; }
    // The current tool deselected and selected again.
    void reset();
    bool touching() const { return currentToolTouching_; }
    ToolHand& handTool() { return temporaryHandTool_; }

private:
    void onTouchBegin(kestrel::UIEvent& event);
    void onTouchMove(kestrel::UIEvent& event);
    void onTouchEnd(kestrel::UIEvent& event, bool interrupted);
    void onTouchMovePassive(kestrel::UIEvent& event);
    void onWheel(kestrel::UIEvent& event);
    void onKey(kestrel::UIEvent& event);
    // The event's position in canvas pixels.
    void canvasPoint(const kestrel::UIEvent& event, double& x, double& y) const;
    void storePosition(const kestrel::UIEvent& event);
    void selectTool(Tool* tool);
    void deselectTool();
    void cancelToolTouch();
    void setTouching(bool touching);

    CanvasField& field_;
    Context& context_;
    kestrel::DisplayObjectRef root_;
    std::set<int32_t> capturedTouches_;
    int32_t primaryTouch_ = -1;
    // Not a number until the pointer is first seen.
    double lastX_ = std::numeric_limits<double>::quiet_NaN();
    double lastY_ = std::numeric_limits<double>::quiet_NaN();
    Tool* currentTool_ = nullptr;
    Tool* prevTool_ = nullptr;
    bool currentToolTouching_ = false;
    ToolHand temporaryHandTool_;
    kestrel::EventListenerPtr touchBegin_, touchMove_, touchEnd_, touchCancel_, touchMovePassive_,
        wheel_, keyboard_;
};

}  // namespace match3
