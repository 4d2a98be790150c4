#pragma once
// The small interfaces of the Lua binding: application functions callable from Lua, the
// resumers a waiting coroutine is attached to, module providers and built-in modules.

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"

namespace kestrel {

class LuaState;

// An application function as Lua calls it: it reads its arguments from the state and returns
// its result count (the top values). A negative result -N asks the call wrapper to call the
// value at position 1 with the N - 1 values above it and return that call's results. Final,
// so the call wrapper tests its exact type instead of casting on every call.
class LuaFunction final : public Object {
public:
    using Body = std::function<int(LuaState&)>;
    explicit LuaFunction(Body body) : body_(std::move(body)) {}
    static std::shared_ptr<LuaFunction> Make(Body body) {
        return std::make_shared<LuaFunction>(std::move(body));
    }
    int operator()(LuaState& lua) const { return body_(lua); }
    std::string className() const override { return "kestrel::LuaFunction"; }

private:
    Body body_;
};
using LuaFunctionPtr = std::shared_ptr<LuaFunction>;

// An object that lends Lua a part of something it does not own (a part of a level, say).
// Once its owner is gone it reads as nil, so no script reaches what was freed.
class LuaBorrowed : public Object {
public:
    virtual bool alive() const = 0;
};

class ILuaResumer {
public:
    virtual ~ILuaResumer() = default;
    virtual void attach(LuaState& lua) = 0;
    virtual std::string describe() const = 0;
    virtual void detach() = 0;
};

// A source of modules for `require`: canLoadModule answers true, a text saying why not (it
// joins the not-found message) or any other value (skipped).
class ILuaModuleProvider : public Object {
public:
    virtual Value canLoadModule(const std::string& name) = 0;
    virtual int loadModule(LuaState& lua, const std::string& name) = 0;
};

// A built-in module: load pushes its value and returns the number of values pushed.
class ILuaCModule {
public:
    virtual ~ILuaCModule() = default;
    virtual int load(LuaState& lua) = 0;
};

}  // namespace kestrel
