#pragma once
// A Lua handle on a counted animation object (a node, an interpolator). The handle never
// counts as a holder, so a script keeping a node does not keep its tree running; it keeps the
// object's memory and notes the generation it was made at. Once the object was disposed (or
// disposed and handed out again by its pool) the handle refuses to act, naming the type.
//
// A permanent object (a shared node that lives for the whole program) is handled without
// that bookkeeping: its count returning to zero ends nothing, so its handles never go stale.
//
// An object has one handle per generation while Lua refers to it, so the same node pushed
// twice gives values that compare equal.

#include <cstdint>
#include <memory>
#include <string>

#include "data/Value.h"
#include "fx/FXCounted.h"

namespace kestrel {

class LuaState;

class LuaFXHandle final : public Object {
public:
    // The object's handle of its current generation, made when it has none.
    static std::shared_ptr<LuaFXHandle> Of(FXCounted* object, const char* typeName,
                                           bool permanent = false);

    LuaFXHandle(FXCounted* object, std::string typeName, bool permanent);
    ~LuaFXHandle() override;
    LuaFXHandle(const LuaFXHandle&) = delete;
    LuaFXHandle& operator=(const LuaFXHandle&) = delete;

    std::string className() const override { return typeName_; }
    // The type's name without its namespace ("FXTimescale").
    std::string shortName() const;
    // The object while it lives in the generation the handle was made at; else null.
    FXCounted* live() const;
    // The live object as a T: null when it is not one; raises "<type> is disposed" when the
    // object is gone.
    template <class T>
    T* as(LuaState& lua) const {
        return dynamic_cast<T*>(checked(lua));
    }

private:
    FXCounted* checked(LuaState& lua) const;

    FXCounted* object_;
    uint32_t generation_;
    std::string typeName_;
    bool permanent_;
};

}  // namespace kestrel
