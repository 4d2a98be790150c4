#pragma once
// The method tables and the property reader of the block types of "core.adaptive.layout".
// Internal to the module.

#include "data/Value.h"
#include "lua/LuaInterfaces.h"

namespace kestrel::luablock {

inline LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// pad, offset, slice, aspect, fit, align, scaleContent, fuse, divide, flex, anchor, pivot.
Record BlockMethods();
// "__index" of every block type: the reactive properties by name, else the methods of the
// object's own type.
LuaFunctionPtr PropertyReader();
Record FlexLayoutMethods();
Record VariableBlockMethods();

}  // namespace kestrel::luablock
