/*
 * Exposes the four slice fractions of a sprite slice to Lua. Getter and Setter each turn a pointer
 * to a data member into a Lua function, so one pair of helpers serves all four sides, and Register
 * puts the eight functions into a type derived from the display object type.
 */
#include "shell/modules/LuaSpriteSlice.h"

#include "display/sprite/SpriteSlice.h"
#include "shell/display/LuaDisplayTypes.h"

namespace kestrel {
namespace {

using Fraction = double SpriteSlice::*;

LuaFunctionPtr Getter(Fraction fraction) {
    return LuaFunction::Make([fraction](LuaState& l) {
        // Self resolves the object at call time, so one function serves every slice and the member
        // pointer picks the field.
        l.pushNumber(LuaDisplayTypes::Self<SpriteSlice>(l, "SpriteSlice").*fraction);
        return 1;
    });
}

LuaFunctionPtr Setter(Fraction fraction) {
    return LuaFunction::Make([fraction](LuaState& l) {
        // In slice:setSliceLeft(0.25) Lua passes the slice as argument 1 and 0.25 as argument 2.
        // Self is checked first, so a wrong object is reported before the number is read.
        SpriteSlice& self = LuaDisplayTypes::Self<SpriteSlice>(l, "SpriteSlice");
        self.*fraction = l.toNumber(2);
        return 0;
    });
}

}  // namespace

void LuaSpriteSlice::Register(LuaContext& context) {
    // Runs at every call, as it takes no context; the check below guards only the metatable, which
    // each Lua context needs once.
    LuaDisplayTypes::RegisterClass<SpriteSlice>(TypeName, luadisplay::DisplayObjectType);
    if (context.findTypeRecordByName(TypeName))
        return;
    context.registerTypeMetatable(TypeName,
                                  Record{
                                      {"getSliceLeft", Getter(&SpriteSlice::sliceLeft)},
                                      {"getSliceTop", Getter(&SpriteSlice::sliceTop)},
                                      {"getSliceRight", Getter(&SpriteSlice::sliceRight)},
                                      {"getSliceBottom", Getter(&SpriteSlice::sliceBottom)},
                                      {"setSliceLeft", Setter(&SpriteSlice::sliceLeft)},
                                      {"setSliceTop", Setter(&SpriteSlice::sliceTop)},
                                      {"setSliceRight", Setter(&SpriteSlice::sliceRight)},
                                      {"setSliceBottom", Setter(&SpriteSlice::sliceBottom)},
                                  },
                                  luadisplay::DisplayObjectType);
}

}  // namespace kestrel
