#include "adaptive/ui/controllers/LuaMoveController.h"

#include "display/events/UIEvent.h"

namespace kestrel {

namespace {
constexpr const char* Context = "drag controller invocation";
}

LuaMoveController::LuaMoveController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table)
    : LuaController(hitbox, std::move(table)) {
    listenHitbox(UIEvent::TouchBegin);
}

void LuaMoveController::onHitboxEvent(UIEvent& event) {
    if (captured_ >= 0)
        return;
    captured_ = event.touchId();
    listenRoot();
    Claim(event);
    grabX_ = event.globalX();
    grabY_ = event.globalY();
    started_ = false;
}

void LuaMoveController::onRootEvent(UIEvent& event) {
    if (event.touchId() != captured_)
        return;
    Claim(event);
    const std::string& type = event.type();
    if (type == UIEvent::TouchMove) {
        if (started_) {
            call("on_move", Context, Event(event));
            return;
        }
        const double dx = event.globalX() - grabX_;
        const double dy = event.globalY() - grabY_;
        if (dx * dx + dy * dy < MoveThreshold * MoveThreshold)
            return;
        // The bookkeeping comes first: "on_begin" may dispose the controller, which then
        // restores the children's hit-testing.
        started_ = true;
        childrenOff_ = true;
        hitbox()->setHitChildren(false);
        call("on_begin", Context, Event(event));
    } else if (type == UIEvent::TouchEnd || type == UIEvent::TouchCancel) {
        const bool started = started_;
        endGesture();
        if (started)
            call(type == UIEvent::TouchEnd ? "on_end" : "on_cancel", Context, Event(event));
    }
}

void LuaMoveController::endGesture() {
    if (childrenOff_) {
        hitbox()->setHitChildren(true);
        childrenOff_ = false;
    }
    unlistenRoot();
    captured_ = -1;
    started_ = false;
}

void LuaMoveController::onDispose() {
    endGesture();
}

}  // namespace kestrel
