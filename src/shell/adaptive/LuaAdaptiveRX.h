#pragma once
// The native side of "core.adaptive.rx": it registers the Lua types of reactive values
// (IRXValue with the arithmetic operators, RXVariable, RXFXProperty and RXProxy, each based on
// IRXValue) and pushes the table of variables, proxies, observers and comparisons.
//
// It also holds the conversions every Lua function of the adaptive modules uses to take a
// reactive value, a number, a text or a boolean in the same argument, and the entry points
// that hand reactive values and observers to scripts. A reactive value reaches Lua as its one
// live LuaRXValue handle, so the same value pushed twice compares equal. Observers are pushed
// as themselves (an ObserverController is an Object, and a UIController) under the type
// "ObserverController", which "core.adaptive.ui" registers with ObserverMethods and the base
// type "UIController", whose "dispose" reaches the observer's.

#include <memory>

#include "adaptive/rx/RX.h"
#include "adaptive/rx/RXOps.h"
#include "lua/LuaInterfaces.h"

namespace kestrel {

class ObserverController;

namespace luarx {

// The registered type names, as the scripts' error texts name them.
inline constexpr const char* IRXValueType = "IRXValue";
inline constexpr const char* RXVariableType = "RXVariable";
inline constexpr const char* RXFXPropertyType = "RXFXProperty";
inline constexpr const char* RXProxyType = "RXProxy";
// Registered by "core.adaptive.ui"; its base type is UIControllerType.
inline constexpr const char* ObserverControllerType = "ObserverController";
inline constexpr const char* UIControllerType = "UIController";

}  // namespace luarx

class LuaAdaptiveRX : public ILuaCModule {
public:
    static constexpr const char* Name = "core.adaptive.rx";

    int load(LuaState& lua) override;

    // A dynamic value for the slot: a number, or a text that reads as one, is that number;
    // another text stays a text; a boolean a boolean; nil or an absent slot null; a userdata
    // the object it stands for (a reactive value stays reactive); a table, a function or a
    // coroutine undefined.
    static RXOperand LuaHelperToRXOrConstant(LuaState& lua, int idx);
    // A reactive value: def for a nil or absent slot when def is given; otherwise the value
    // above, kept when reactive and else wrapped in a new RXConstant (nil a constant null).
    static RXValuePtr LuaHelperToRX(LuaState& lua, int idx, RXValuePtr def = nullptr);
    // None for a nil or absent slot, else LuaHelperToRX.
    static RXValuePtr LuaHelperToRXOrNull(LuaState& lua, int idx);

    // The reactive value at the slot: a handle's value, or an object that is itself reactive;
    // null for any other value.
    static RXValuePtr ToRX(LuaState& lua, int idx);
    // Pushes the value with the type of its kind (RXVariable, RXFXProperty, RXProxy or
    // IRXValue); nil for null.
    static void Push(LuaState& lua, RXValuePtr value);
    // Pushes the value with the methods of IRXValue only, whatever its kind; nil for null.
    static void PushAsValue(LuaState& lua, RXValuePtr value);

    // Pushes the observer with the type ObserverController; raises the host's
    // "unregistered type" error when "core.adaptive.ui" has not been loaded.
    static void PushObserver(LuaState& lua, std::shared_ptr<ObserverController> observer);
    // The observer at the slot; null for any other value.
    static std::shared_ptr<ObserverController> ToObserver(LuaState& lua, int idx);
    // The observer type's own methods ("invoke", which runs the observer now) for the module
    // that registers the type; a self that is no observer raises the invalid-self error.
    static Record ObserverMethods();
};

}  // namespace kestrel
