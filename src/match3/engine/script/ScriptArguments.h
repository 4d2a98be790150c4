#pragma once
// What the level script modules share: reading number arguments, and the handle a Lua value
// holds on a counted engine object (zones, goal tasks, decor), whose reference goes when Lua
// collects the value or the context closes, so the engine cannot reuse an object a script holds.

#include <cstdint>
#include <memory>
#include <string>

#include "data/Value.h"
#include "lua/LuaState.h"

namespace match3 {

// The number at the index; 0 for anything else.
double ScriptNumber(kestrel::LuaState& lua, int index);
// The number with its fraction dropped; values beyond 32 bits are held at its ends, NaN is 0.
int32_t ScriptTruncate(double value);
// The number at the index with its fraction dropped as ScriptTruncate does; anything that is
// not a number is 0.
int32_t ScriptInt(kestrel::LuaState& lua, int index);

template <class Counted>
class ScriptHandle final : public kestrel::Object {
public:
    ScriptHandle(Counted* object, const char* className) : object_(object), className_(className) {
        object_->addRef();
    }
    ~ScriptHandle() override { object_->removeRef(); }
    ScriptHandle(const ScriptHandle&) = delete;
    ScriptHandle& operator=(const ScriptHandle&) = delete;
    std::string className() const override { return className_; }
    Counted* get() const { return object_; }

    // Pushes a value of the Lua type holding the object, nil for none.
    static void Push(kestrel::LuaState& lua, Counted* object, const char* className,
                     const char* typeName) {
        if (!object) {
            lua.pushNil();
            return;
        }
        lua.pushObjectAs(std::make_shared<ScriptHandle>(object, className), typeName);
    }
    // The object of the value at the index; none for any other value.
    static Counted* Of(kestrel::LuaState& lua, int index) {
        auto handle = std::dynamic_pointer_cast<ScriptHandle>(lua.toUserdataObject(index));
        return handle ? handle->get() : nullptr;
    }

private:
    Counted* object_;
    const char* className_;
};

}  // namespace match3
