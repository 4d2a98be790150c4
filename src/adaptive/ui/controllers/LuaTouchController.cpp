#include "adaptive/ui/controllers/LuaTouchController.h"

#include "display/events/UIEvent.h"

namespace kestrel {

LuaTouchController::LuaTouchController(DisplayObject* hitbox,
                                       std::shared_ptr<LuaReference> function)
    : LuaController(hitbox, std::move(function)) {
    listenHitbox(UIEvent::Touch);
}

void LuaTouchController::onHitboxEvent(UIEvent& event) {
    if (event.type() == UIEvent::TouchBegin)
        schedule(nullptr, "touch callback");
}

}  // namespace kestrel
