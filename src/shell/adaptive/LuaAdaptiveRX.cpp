/*
 * Lets scripts build and combine reactive values. Arguments pass through the conversion helpers,
 * which turn Lua values into constants or find the reactive value behind a handle; the resulting
 * value goes back to Lua as a handle through Push or PushAsValue. Push exposes the methods of the
 * value's own kind, such as setValue, while PushAsValue offers just the common ones, so results of
 * operators and conditions are read-only to scripts. Methods find their C++ object again through
 * Self, which checks its class. Observers travel separately, under a type that another module must
 * have registered before one is pushed.
 */
#include "shell/adaptive/LuaAdaptiveRX.h"

#include "adaptive/rx/DynamicValue.h"
#include "adaptive/rx/RXValues.h"
#include "fx/props/RXFXProperty.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "shell/adaptive/LuaRXValue.h"
#include "shell/adaptive/NullWatcher.h"
#include "shell/adaptive/ObserverController.h"

namespace kestrel {

namespace {

// Lua's marker for "all results" of a call.
constexpr int AllResults = -1;

// The reactive value an object stands for: a handle's value, or the object itself when it is
// one; null for any other object.
RXValuePtr Reactive(const std::shared_ptr<Object>& object) {
    // The handle is tried first because it only stands for a value. A null object fails both casts
    // and gives null, so callers may pass on the result of a failed userdata lookup.
    if (auto handle = std::dynamic_pointer_cast<LuaRXValue>(object))
        return handle->get();
    return std::dynamic_pointer_cast<IRXValue>(object);
}

LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// Self of a method of the type: a reactive value handle of the class T, else the invalid-self
// error (no handle) or the binding's wrong-type error (a handle of another kind).
template <class T>
T& Self(LuaState& lua, const char* typeName) {
    // The local pointer gives up its share on return, so the reference handed out depends on
    // another owner, such as the handle in slot 1, for as long as the method uses it.
    RXValuePtr value = LuaAdaptiveRX::ToRX(lua, 1);
    if (!value)
        lua.errorInvalidSelf(typeName);
    T* self = dynamic_cast<T*>(value.get());
    // The error call must not return, since self is dereferenced right after it.
    if (!self)
        lua.error(std::string("expected value of type ") + typeName + " but got " +
                  lua.getExtendedTypeName(1));
    return *self;
}

// Reads the value (a dependency of the current watcher) and pushes it converted.
template <class T>
int Render(LuaState& lua, const char* typeName) {
    T& self = Self<T>(lua, typeName);
    // The read goes through the class T, so getValue on a variable handle first proves that it is
    // a variable, while render accepts a reactive value of any kind.
    lua.push(self.getValue());
    return 1;
}

Record ValueMethods() {
    return Record{
        {"render", Fn([](LuaState& lua) { return Render<IRXValue>(lua, luarx::IRXValueType); })}};
}

Record VariableMethods() {
    return Record{
        {"setValue", Fn([](LuaState& lua) {
             RXVariable& self = Self<RXVariable>(lua, luarx::RXVariableType);
             // The Lua value is stored as it is, unlike in the property's setValue, which turns
             // its argument into a number first.
             self.setValue(lua.toValue(2));
             return 0;
         })},
        {"getValue",
         Fn([](LuaState& lua) { return Render<RXVariable>(lua, luarx::RXVariableType); })},
    };
}

Record PropertyMethods() {
    return Record{
        {"setValue", Fn([](LuaState& lua) {
             RXFXProperty& self = Self<RXFXProperty>(lua, luarx::RXFXPropertyType);
             self.setValue(DynamicValue::ToNumber(lua.toValue(2)));
             return 0;
         })},
        {"getValue",
         Fn([](LuaState& lua) { return Render<RXFXProperty>(lua, luarx::RXFXPropertyType); })},
    };
}

Record ProxyMethods() {
    return Record{
        {"setTarget", Fn([](LuaState& lua) {
             RXProxy& self = Self<RXProxy>(lua, luarx::RXProxyType);
             // A nil argument becomes a constant holding null, so the proxy still has a target
             // after this call. CreateProxy differs: there nil leaves the proxy with no target at
             // all.
             self.setTarget(LuaAdaptiveRX::LuaHelperToRX(lua, 2));
             return 0;
         })},
        {"getTarget", Fn([](LuaState& lua) {
             RXProxy& self = Self<RXProxy>(lua, luarx::RXProxyType);
             // The target is pushed with the common methods only, so a script cannot call setValue
             // on a variable it got back this way. A proxy without a target gives nil.
             LuaAdaptiveRX::PushAsValue(lua, self.target());
             return 1;
         })},
    };
}

LuaFunctionPtr Binary(int32_t op) {
    // Lua calls an arithmetic metamethod when either operand has one, so the reactive value may be
    // in slot 1 or slot 2. For 2 + x, slot 1 converts to the number 2 and slot 2 to the reactive
    // value.
    return Fn([op](LuaState& lua) {
        LuaAdaptiveRX::PushAsValue(lua,
                                   BinOp::Apply(LuaAdaptiveRX::LuaHelperToRXOrConstant(lua, 1), op,
                                                LuaAdaptiveRX::LuaHelperToRXOrConstant(lua, 2)));
        return 1;
    });
}

Record Operators() {
    return Record{
        {"__add", Binary(BinOp::Add)},
        {"__sub", Binary(BinOp::Sub)},
        {"__mul", Binary(BinOp::Mul)},
        {"__div", Binary(BinOp::Div)},
        {"__mod", Binary(BinOp::Mod)},
        {"__pow", Binary(BinOp::Pow)},
        {"__unm", Fn([](LuaState& lua) {
             // The operand is always made reactive, a plain one being wrapped in a constant. The
             // std::get below relies on a reactive result: if Apply gave a plain value, it would
             // throw std::bad_variant_access.
             RXOperand negated = UnOp::Apply(UnOp::Neg, LuaAdaptiveRX::LuaHelperToRX(lua, 1));
             LuaAdaptiveRX::PushAsValue(lua, std::get<RXValuePtr>(negated));
             return 1;
         })},
    };
}

int CreateObserver(LuaState& lua) {
    // A call without arguments gets an explicit nil, so that slot 1 exists when the reference is
    // taken.
    if (lua.getTop() < 1)
        lua.pushNil();
    auto observer = ObserverController::Make(lua.toReference(1));
    LuaAdaptiveRX::PushObserver(lua, std::move(observer));
    return 1;
}

// Runs the function with its arguments where nothing it reads becomes a dependency.
int WithObserver(LuaState& lua) {
    // This check also guarantees at least one stack slot, which keeps the argument count below
    // from going negative.
    if (!lua.isFunction(1))
        lua.error("expected function");
    // The scope has to stay alive across the call: while it does, reads are reported to the null
    // watcher and not to the watcher that was current before.
    RXWatcherScope scope(&NullWatcher::Instance);
    // The function itself sits in slot 1 and is not counted: WithObserver(f, a, b) has three slots
    // and passes two arguments. All results of f go back to the caller.
    const int results = lua.pcall(lua.getTop() - 1, AllResults, "WithObserver");
    // A failure (logged) leaves nothing to return; a negative count would make the call
    // wrapper call the value at position 1 again.
    return results < 0 ? 0 : results;
}

Record Functions() {
    Record table{
        {"CreateVariable", Fn([](LuaState& lua) {
             LuaAdaptiveRX::Push(lua, std::make_shared<RXVariable>(lua.toValue(1)));
             return 1;
         })},
        {"CreateProxy", Fn([](LuaState& lua) {
             // Push keeps the proxy's own type, so the script can call setTarget on it later.
             LuaAdaptiveRX::Push(
                 lua, std::make_shared<RXProxy>(LuaAdaptiveRX::LuaHelperToRXOrNull(lua, 1)));
             return 1;
         })},
        {"CreateFXVariable", Fn([](LuaState& lua) {
             LuaAdaptiveRX::Push(lua, std::make_shared<RXFXProperty>(lua.toNumber(1)));
             return 1;
         })},
        {"CreateObserver", Fn(CreateObserver)},
        {"WithObserver", Fn(WithObserver)},
        {"If", Fn([](LuaState& lua) {
             // All three arguments become reactive, so plain values work as condition or branches.
             // A missing third argument acts as a constant null.
             LuaAdaptiveRX::PushAsValue(
                 lua, std::make_shared<RXIf>(LuaAdaptiveRX::LuaHelperToRX(lua, 1),
                                             LuaAdaptiveRX::LuaHelperToRX(lua, 2),
                                             LuaAdaptiveRX::LuaHelperToRX(lua, 3)));
             return 1;
         })},
    };
    // Comparisons are named functions and not metamethods because Lua turns the result of __lt,
    // __le and __eq into a boolean, which would lose the reactive result.
    const std::pair<const char*, int32_t> comparisons[] = {
        {"LT", BinOp::LT}, {"GT", BinOp::GT}, {"LE", BinOp::LE},   {"GE", BinOp::GE},
        {"EQ", BinOp::EQ}, {"NE", BinOp::NE}, {"Min", BinOp::Min}, {"Max", BinOp::Max},
    };
    for (const auto& [name, op] : comparisons)
        table.set(name, Binary(op));
    return table;
}

}  // namespace

int LuaAdaptiveRX::load(LuaState& lua) {
    LuaContext& c = lua.getContext();
    using namespace luarx;
    // The common type is registered first because the three types below name it as their base.
    c.registerTypeMetatable(IRXValueType, ValueMethods(), "", nullptr, Operators());
    c.registerTypeMetatable(RXVariableType, VariableMethods(), IRXValueType);
    c.registerTypeMetatable(RXFXPropertyType, PropertyMethods(), IRXValueType);
    c.registerTypeMetatable(RXProxyType, ProxyMethods(), IRXValueType);
    lua.pushTable(Functions());
    return 1;
}

RXOperand LuaAdaptiveRX::LuaHelperToRXOrConstant(LuaState& lua, int idx) {
    if (lua.isNil(idx))
        return Value(nullptr);
    // Numbers are tested before texts because Lua's number test also accepts numeric strings: "12"
    // becomes the number 12, while "12px" fails here and stays a text.
    if (lua.isNumber(idx))
        return Value(lua.toNumber(idx));
    if (lua.isString(idx))
        return Value(*lua.toString(idx));
    if (lua.isBoolean(idx))
        return Value(lua.toBoolean(idx));
    // What is left is a userdata or something with no dynamic form. A table or function yields no
    // object and so an undefined value, which is distinct from the null that nil gives.
    std::shared_ptr<Object> object = lua.toUserdataObject(idx);
    if (!object)
        return Value();
    if (RXValuePtr reactive = Reactive(object))
        return reactive;
    // An object that is not reactive is carried as a constant holding that object.
    return Value(std::move(object));
}

RXValuePtr LuaAdaptiveRX::LuaHelperToRX(LuaState& lua, int idx, RXValuePtr def) {
    // The default is used only for nil; any other value is converted even when a default was
    // given. Without a default, nil falls through and becomes a constant null, so the result is
    // not a null pointer.
    if (def && lua.isNil(idx))
        return def;
    RXOperand operand = LuaHelperToRXOrConstant(lua, idx);
    if (auto* reactive = std::get_if<RXValuePtr>(&operand))
        return std::move(*reactive);
    return std::make_shared<RXConstant>(std::get<Value>(std::move(operand)));
}

RXValuePtr LuaAdaptiveRX::LuaHelperToRXOrNull(LuaState& lua, int idx) {
    return lua.isNil(idx) ? nullptr : LuaHelperToRX(lua, idx);
}

RXValuePtr LuaAdaptiveRX::ToRX(LuaState& lua, int idx) {
    return Reactive(lua.toUserdataObject(idx));
}

void LuaAdaptiveRX::Push(LuaState& lua, RXValuePtr value) {
    if (!value) {
        lua.pushNil();
        return;
    }
    std::shared_ptr<LuaRXValue> handle = LuaRXValue::Of(std::move(value));
    // The type is chosen by the handle's class name at run time, so that name must be among the
    // types registered with the context.
    const std::string type = handle->className();
    lua.pushObjectAs(handle, type);
}

void LuaAdaptiveRX::PushAsValue(LuaState& lua, RXValuePtr value) {
    if (!value) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(LuaRXValue::Of(std::move(value)), luarx::IRXValueType);
}

void LuaAdaptiveRX::PushObserver(LuaState& lua, std::shared_ptr<ObserverController> observer) {
    lua.pushObjectAs(std::move(observer), luarx::ObserverControllerType);
}

std::shared_ptr<ObserverController> LuaAdaptiveRX::ToObserver(LuaState& lua, int idx) {
    return std::dynamic_pointer_cast<ObserverController>(lua.toUserdataObject(idx));
}

Record LuaAdaptiveRX::ObserverMethods() {
    return Record{{"invoke", Fn([](LuaState& lua) {
                       std::shared_ptr<ObserverController> self = ToObserver(lua, 1);
                       if (!self)
                           lua.errorInvalidSelf(luarx::ObserverControllerType);
                       // The observer runs inside this call, before control returns to the script.
                       self->perform();
                       return 0;
                   })}};
}

}  // namespace kestrel
