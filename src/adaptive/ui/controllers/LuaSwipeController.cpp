#include "adaptive/ui/controllers/LuaSwipeController.h"

#include <cmath>

#include "display/events/UIEvent.h"
#include "math/Point2D.h"

namespace kestrel {

namespace {

Point2D LocalOf(DisplayObject* hitbox, const UIEvent& event) {
    Point2D p(event.globalX(), event.globalY());
    hitbox->globalToLocal(p);
    return p;
}

}  // namespace

LuaSwipeController::LuaSwipeController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table)
    : LuaController(hitbox, std::move(table)) {
    listenHitbox(UIEvent::Touch);
}

void LuaSwipeController::onHitboxEvent(UIEvent& event) {
    if (event.type() != UIEvent::TouchBegin || Claimed(event, "drag_x") ||
        records_.count(event.touchId()))
        return;
    const Point2D p = LocalOf(hitbox(), event);
    records_[event.touchId()] = Record{0, 0, p.x, p.y};
    if (records_.size() == 1)
        listenRoot();
}

void LuaSwipeController::onRootEvent(UIEvent& event) {
    auto found = records_.find(event.touchId());
    if (found == records_.end())
        return;
    const std::string& type = event.type();
    if (type == UIEvent::TouchEnd || type == UIEvent::TouchCancel) {
        discard(event.touchId());
        return;
    }
    if (type != UIEvent::TouchMove)
        return;
    Record& r = found->second;
    const Point2D p = LocalOf(hitbox(), event);
    r.dx += p.x - r.x;
    r.dy += p.y - r.y;
    r.x = p.x;
    r.y = p.y;
    const char* swipe = nullptr;
    if (std::abs(r.dx) >= SwipeThreshold) {
        if (std::abs(r.dy) < DiagonalThreshold)
            swipe = r.dx < 0 ? "left" : "right";
    } else if (std::abs(r.dy) >= SwipeThreshold) {
        if (std::abs(r.dx) < DiagonalThreshold)
            swipe = r.dy < 0 ? "up" : "down";
    } else {
        return;
    }
    // The record ends first: the callback may dispose the controller.
    discard(event.touchId());
    if (swipe)
        call("fire", "button callback", Text(swipe));
}

void LuaSwipeController::discard(int32_t id) {
    records_.erase(id);
    if (records_.empty())
        unlistenRoot();
}

}  // namespace kestrel
