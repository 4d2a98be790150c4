/*
 * Creates controllers for scripts and ties the life of each to its hitbox. A constructor reads its
 * arguments, builds the controller, has the shared LiveControllers table keep it, and pushes a
 * handle whose callback leads back to that table. A controller ends through the handle's dispose
 * or through a destructor registered on the node. Either path disposes it first and then calls
 * forget, which hands the table's reference to the asynchronous queue. Handles and nodes refer to
 * the table weakly, while the constructor functions own it.
 */
#include "adaptive/ui/controllers/LuaButtonController.h"
#include "adaptive/ui/controllers/LuaDragController.h"
#include "adaptive/ui/controllers/LuaMoveController.h"
#include "adaptive/ui/controllers/LuaSliderController.h"
#include "adaptive/ui/controllers/LuaSwipeController.h"
#include "adaptive/ui/controllers/LuaTouchController.h"
#include "adaptive/ui/controllers/LuaUpdateController.h"
#include "async/Async.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "shell/adaptive/LuaAdaptiveUIMethods.h"
#include "shell/adaptive/LuaUIControllerHandle.h"
#include "shell/adaptive/ObserverController.h"

namespace kestrel {

// The handle keeps its own reference, so the controller still exists while forget_ runs. A
// repeated call disposes the controller again, but forget then finds no entry and returns.
void LuaUIControllerHandle::dispose() {
    controller_->dispose();
    if (forget_)
        forget_(controller_.get());
}

void LuaUIControllerHandle::Push(LuaState& lua, std::shared_ptr<UIController> controller,
                                 const char* typeName, Forget forget) {
    lua.pushObjectAs(
        std::make_shared<LuaUIControllerHandle>(std::move(controller), typeName, std::move(forget)),
        typeName);
}

void LuaAdaptiveUI::LiveControllers::keep(std::shared_ptr<UIController> controller,
                                          DisplayObject& node) {
    // The key is taken before the move below empties the pointer.
    UIController* key = controller.get();
    kept.emplace(key, std::move(controller));
    // A weak reference lets the node outlive the module's table: its destructor then does nothing.
    // It also requires the table itself to be owned by a shared_ptr.
    std::weak_ptr<LiveControllers> self = weak_from_this();
    node.addDestructor([self, key](DisplayObject&) {
        if (std::shared_ptr<LiveControllers> live = self.lock()) {
            // The table is searched when the node goes, since a script may have disposed the
            // controller and removed its entry by then.
            auto found = live->kept.find(key);
            if (found != live->kept.end()) {
                // Disposal comes first because forget erases the entry and so invalidates the
                // iterator.
                found->second->dispose();
                live->forget(key);
            }
        }
    });
}

void LuaAdaptiveUI::LiveControllers::forget(UIController* controller) {
    auto found = kept.find(controller);
    if (found == kept.end())
        return;
    // A script may dispose a controller inside the controller's own callback: the object is
    // let go once the queue drains, after the controller's code has returned.
    std::shared_ptr<UIController> released = std::move(found->second);
    // The entry's pointer has already been moved out, so erasing it destroys no controller here.
    kept.erase(found);
    // The task's body is empty: its captured copy is what holds the controller until the queue
    // lets go of the task.
    Async::Instance().register_once([released] {});
}

namespace luaui {
namespace {

// The controller a script value holds: a controller handle's, or an observer itself.
UIController* ControllerOf(const std::shared_ptr<Object>& held) {
    // Null comes back for an empty pointer or an object of neither kind. The result is borrowed
    // from held and must not outlast the object.
    if (auto* handle = dynamic_cast<LuaUIControllerHandle*>(held.get()))
        return &handle->get();
    return dynamic_cast<UIController*>(held.get());
}

// The controller of self, of the kind T: nil raises the self error, a value of another class
// the bridge's type-mismatch error.
template <class T>
T& SelfController(LuaState& lua, const char* typeName) {
    if (lua.isNil(1))
        lua.errorInvalidSelf(typeName);
    // The cast to T decides what is accepted, while typeName only words the errors. With T as
    // UIController, a slider's handle and an observer both pass.
    T* self = dynamic_cast<T*>(ControllerOf(lua.toUserdataObject(1)));
    if (!self)
        throw LuaError(LuaError::Runtime, std::string("expected value of type ") + typeName +
                                              " but got " + lua.getExtendedTypeName(1));
    return *self;
}

using Live = std::shared_ptr<LuaAdaptiveUI::LiveControllers>;

// Keeps the new controller alive while its node lives and pushes its handle.
int PushKept(LuaState& lua, const Live& live, std::shared_ptr<UIController> controller,
             DisplayObject& node, const char* typeName) {
    // The table gets a copy, since the handle takes the original below.
    live->keep(controller, node);
    // With a weak reference, a handle that outlives the table still disposes its controller and
    // merely skips the forgetting.
    std::weak_ptr<LuaAdaptiveUI::LiveControllers> weak = live;
    LuaUIControllerHandle::Push(lua, std::move(controller), typeName, [weak](UIController* c) {
        if (Live kept = weak.lock())
            kept->forget(c);
    });
    return 1;
}

// A constructor of the kind C over a hitbox and a callbacks value.
template <class C>
LuaFunctionPtr HitboxConstructor(const Live& live) {
    return Fn([live](LuaState& l) {
        // This reference holds the hitbox until PushKept has registered the destructor, as the
        // controller is given a bare pointer.
        DisplayObjectRef hitbox = RequiredDisplayArg(l, 1);
        auto made = std::make_shared<C>(hitbox.get(), l.toReference(2));
        return PushKept(l, live, std::move(made), *hitbox, UIControllerType);
    });
}

}  // namespace

Record ControllerFunctions(const Live& live) {
    return Record{
        {"CreateButtonController", HitboxConstructor<LuaButtonController>(live)},
        {"CreateDragController", HitboxConstructor<LuaDragController>(live)},
        {"CreateMoveController", HitboxConstructor<LuaMoveController>(live)},
        {"CreateSwipeController", HitboxConstructor<LuaSwipeController>(live)},
        {"CreateTouchController", HitboxConstructor<LuaTouchController>(live)},
        {"CreateUpdateController", HitboxConstructor<LuaUpdateController>(live)},
        {"CreateSlideController", Fn([live](LuaState& l) {
             DisplayObjectRef hitbox = RequiredDisplayArg(l, 1);
             DisplayObjectRef pin = RequiredDisplayArg(l, 2);
             const double offX = l.toNumber(3), onX = l.toNumber(4);
             auto made = std::make_shared<LuaSliderController>(hitbox.get(), pin.get(), offX, onX,
                                                               l.toReference(5), l.toBoolean(6));
             // The table's entry is tied to the hitbox alone; disposing the pin does not remove
             // it.
             return PushKept(l, live, std::move(made), *hitbox, LuaSliderControllerType);
         })},
    };
}

Record UIControllerMethods() {
    return Record{
        {"dispose", Fn([](LuaState& l) {
             UIController& self = SelfController<UIController>(l, UIControllerType);
             // Going through the handle also clears the table's entry. An observer pushed without
             // a handle has no such entry and is disposed directly.
             if (auto* handle = dynamic_cast<LuaUIControllerHandle*>(l.toUserdataObject(1).get()))
                 handle->dispose();
             else
                 self.dispose();
             return 0;
         })},
    };
}

Record ObserverControllerMethods() {
    return Record{
        {"invoke", Fn([](LuaState& l) {
             SelfController<ObserverController>(l, ObserverControllerType).perform();
             return 0;
         })},
    };
}

Record SliderControllerMethods() {
    return Record{
        {"toggle", Fn([](LuaState& l) {
             SelfController<LuaSliderController>(l, LuaSliderControllerType).toggle(l.toBoolean(2));
             return 0;
         })},
        {"swap", Fn([](LuaState& l) {
             SelfController<LuaSliderController>(l, LuaSliderControllerType).swap();
             return 0;
         })},
    };
}

}  // namespace luaui
}  // namespace kestrel
