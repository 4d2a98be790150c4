#include "adaptive/ui/controllers/LuaButtonController.h"

#include <algorithm>

#include "display/events/UIEvent.h"

namespace kestrel {

namespace {

bool Has(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Erase(std::vector<int32_t>& ids, int32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

LuaButtonController::LuaButtonController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table)
    : LuaController(hitbox, std::move(table)) {
    listenHitbox(UIEvent::Touch);
    evaluate();
}

void LuaButtonController::onHitboxEvent(UIEvent& event) {
    const std::string& type = event.type();
    const int32_t id = event.touchId();
    if (type == UIEvent::TouchBegin) {
        if (Has(captured_, id))
            return;
        captured_.push_back(id);
        if (captured_.size() == 1)
            listenRoot();
        evaluate();
    } else if (type == UIEvent::TouchEnter || type == UIEvent::TouchEnterPassive) {
        if (Has(over_, id))
            return;
        over_.push_back(id);
        evaluate();
    } else if (type == UIEvent::TouchLeave || type == UIEvent::TouchLeavePassive) {
        if (!Has(over_, id))
            return;
        Erase(over_, id);
        evaluate();
    }
}

void LuaButtonController::onRootEvent(UIEvent& event) {
    const std::string& type = event.type();
    if ((type != UIEvent::TouchEnd && type != UIEvent::TouchCancel) ||
        !Has(captured_, event.touchId()))
        return;
    Erase(captured_, event.touchId());
    if (captured_.empty()) {
        unlistenRoot();
        if (type == UIEvent::TouchEnd && Has(over_, event.touchId()))
            schedule("fire", "button callback");
    }
    evaluate();
}

void LuaButtonController::evaluate() {
    const bool active = std::any_of(captured_.begin(), captured_.end(),
                                    [this](int32_t id) { return Has(over_, id); });
    const std::string_view state = active ? StateActive : !over_.empty() ? StateHover : StateNormal;
    if (state == state_)
        return;
    state_ = state;
    call(state.data(), "button state callback");
}

}  // namespace kestrel
