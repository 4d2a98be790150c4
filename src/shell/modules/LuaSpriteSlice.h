#pragma once
// The Lua type of SpriteSlice, derived from the display object type of "core.display": every
// display object method and the eight of its fractions, "getSliceLeft" to "setSliceBottom".
// A setter stores the number as given. Called on anything but a sprite slice, each raises the
// invalid-self error for "SpriteSlice".

#include "lua/LuaContext.h"

namespace kestrel {

struct LuaSpriteSlice {
    static constexpr const char* TypeName = "kestrel::SpriteSlice";
    // Registers the type in the context once ("core.display" must have registered its base).
    static void Register(LuaContext& context);
};

}  // namespace kestrel
