#include "adaptive/ui/controllers/LuaController.h"

#include <utility>

#include "adaptive/ui/LuaCallbackLookup.h"
#include "data/Value.h"
#include "display/events/UIEvent.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace kestrel {

LuaController::EventPusher LuaController::PushEvent;

LuaController::LuaController(DisplayObject* hitbox, std::shared_ptr<LuaReference> ref)
    : hitbox_(hitbox), ref_(std::move(ref)) {}

LuaController::~LuaController() {
    // An owner that drops a controller without disposing it still takes its listeners away.
    if (hitbox_ && hitboxListener_)
        hitbox_->removeListener(hitboxType_, hitboxListener_.get());
    if (root_)
        root_->removeListener(UIEvent::Touch, rootListener_.get());
}

void LuaController::dispose() {
    if (disposed_)
        return;
    onDispose();
    disposed_ = true;
    unlistenRoot();
    if (hitboxListener_) {
        hitbox_->removeListener(hitboxType_, hitboxListener_.get());
        hitboxListener_.reset();
    }
    if (ref_) {
        ref_->dispose();
        ref_.reset();
    }
}

bool LuaController::Claimed(const UIEvent& event, std::string_view key) {
    const Value* extra = event.getExtra(key);
    return extra && !(extra->isNull() || (extra->isBool() && !extra->asBool()));
}

void LuaController::Claim(UIEvent& event) {
    event.putExtra("drag_x", true);
    event.putExtra("drag_y", true);
}

EventListenerPtr LuaController::makeListener(bool root) {
    std::weak_ptr<bool> alive = alive_;
    return EventListener::Make([this, alive, root](UIEvent& event) {
        if (alive.expired() || disposed_)
            return;
        if (root)
            onRootEvent(event);
        else
            onHitboxEvent(event);
    });
}

void LuaController::listenHitbox(std::string_view type) {
    hitboxType_ = std::string(type);
    hitboxListener_ = makeListener(false);
    hitbox_->addListener(type, hitboxListener_);
}

void LuaController::listenRoot() {
    if (root_)
        return;
    if (!rootListener_)
        rootListener_ = makeListener(true);
    root_ = DisplayObjectRef(hitbox_->root());
    root_->addListener(UIEvent::Touch, rootListener_);
}

void LuaController::unlistenRoot() {
    if (!root_)
        return;
    root_->removeListener(UIEvent::Touch, rootListener_.get());
    root_.reset();
}

bool LuaController::luaValid() const {
    return !disposed_ && ref_ && ref_->isValid();
}

void LuaController::call(const char* name, const std::string& context, const ArgPusher& args) {
    if (!luaValid())
        return;
    LuaState& lua = ref_->getLua();
    const int top = lua.getTop();
    LuaCallbackLookup::Push(lua, *ref_, name);
    const int nargs = args ? args(lua) : 0;
    lua.pcall(nargs, 0, context);
    lua.setTop(top);
}

void LuaController::schedule(const char* name, const std::string& context) {
    std::weak_ptr<bool> alive = alive_;
    UIEvent::schedule([this, alive, name, context] {
        if (!alive.expired())
            call(name, context);
    });
}

LuaController::ArgPusher LuaController::Text(const char* text) {
    return [text](LuaState& lua) {
        lua.pushString(text);
        return 1;
    };
}

LuaController::ArgPusher LuaController::Event(UIEvent& event) {
    return [&event](LuaState& lua) {
        if (PushEvent) {
            PushEvent(lua, event);
            return 1;
        }
        lua.pushTable(Record{{"type", event.type()},
                             {"touchId", event.touchId()},
                             {"globalX", event.globalX()},
                             {"globalY", event.globalY()},
                             {"localX", event.localX()},
                             {"localY", event.localY()}});
        return 1;
    };
}

}  // namespace kestrel
