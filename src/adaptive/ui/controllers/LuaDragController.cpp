#include "adaptive/ui/controllers/LuaDragController.h"

#include "display/events/UIEvent.h"

namespace kestrel {

namespace {
constexpr const char* Context = "drag controller invocation";
}

LuaDragController::LuaDragController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table)
    : LuaController(hitbox, std::move(table)) {
    listenHitbox(UIEvent::TouchBegin);
}

void LuaDragController::onHitboxEvent(UIEvent& event) {
    if (captured_ >= 0)
        return;
    captured_ = event.touchId();
    listenRoot();
    Claim(event);
    call("on_begin", Context, Event(event));
}

void LuaDragController::onRootEvent(UIEvent& event) {
    if (event.touchId() != captured_)
        return;
    const std::string& type = event.type();
    if (type == UIEvent::TouchMove) {
        call("on_move", Context, Event(event));
    } else if (type == UIEvent::TouchChange) {
        call("on_drag", Context, Event(event));
    } else if (type == UIEvent::TouchEnd || type == UIEvent::TouchCancel) {
        unlistenRoot();
        captured_ = -1;
        call(type == UIEvent::TouchEnd ? "on_drop" : "on_cancel", Context, Event(event));
    }
}

}  // namespace kestrel
