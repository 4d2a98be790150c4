#pragma once
// The shared part of the touch controllers that call back into Lua: the hitbox, the reference
// to the script's function or table, the listener at the hitbox and, during a gesture, the
// listener at the root the hitbox had when the gesture began.
//
// Calls are protected: a failing or missing callback is logged with its context text and the
// controller carries on. After dispose nothing is called any more, not even for an event
// whose dispatch was under way or a call scheduled before.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "adaptive/ui/controllers/UIController.h"
#include "display/tree/DisplayObject.h"
#include "display/tree/EventListener.h"

namespace kestrel {

class LuaReference;
class LuaState;
class UIEvent;

class LuaController : public UIController {
public:
    // Pushes an event for a callback; loading the Lua module "core.adaptive.ui" sets it to push
    // the display event. Until then the callback gets a table of type, touchId, globalX,
    // globalY, localX, localY.
    using EventPusher = std::function<void(LuaState& lua, UIEvent& event)>;
    static EventPusher PushEvent;

    ~LuaController() override;
    // Removes every listener and releases the reference; a second call does nothing.
    void dispose() override;

    bool disposed() const { return disposed_; }
    DisplayObject* hitbox() const { return hitbox_.get(); }
    DisplayObject* listenedRoot() const { return root_.get(); }

    // Whether a handler inside has taken the press along the axis ("drag_x" or "drag_y").
    static bool Claimed(const UIEvent& event, std::string_view key);
    // Takes the press along both axes.
    static void Claim(UIEvent& event);

protected:
    using ArgPusher = std::function<int(LuaState& lua)>;

    LuaController(DisplayObject* hitbox, std::shared_ptr<LuaReference> ref);

    // Events of the type reaching the hitbox go to onHitboxEvent.
    void listenHitbox(std::string_view type);
    // Every event reaching the hitbox's current root goes to onRootEvent, until unlistenRoot.
    void listenRoot();
    void unlistenRoot();
    virtual void onHitboxEvent(UIEvent&) {}
    virtual void onRootEvent(UIEvent&) {}
    // Called once by dispose, before the listeners go.
    virtual void onDispose() {}

    // Calls the referenced function (name null) or the table's function of the name with the
    // arguments the pusher pushes (it answers their count).
    void call(const char* name, const std::string& context, const ArgPusher& args = nullptr);
    // The same, after the dispatch under way has finished.
    void schedule(const char* name, const std::string& context);
    // Whether the bound Lua state still lives.
    bool luaValid() const;
    static ArgPusher Text(const char* text);
    static ArgPusher Event(UIEvent& event);

private:
    EventListenerPtr makeListener(bool root);

    DisplayObjectRef hitbox_;
    std::shared_ptr<LuaReference> ref_;
    std::string hitboxType_;
    EventListenerPtr hitboxListener_;
    EventListenerPtr rootListener_;
    DisplayObjectRef root_;
    bool disposed_ = false;
    // Lives as long as the controller: listeners and scheduled calls check it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
