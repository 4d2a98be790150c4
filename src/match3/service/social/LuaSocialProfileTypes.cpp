/*
 * Registers a Lua type without methods of its own for a profile class, unless the context already
 * knows the name.
 */
#include "match3/service/social/LuaSocialProfileTypes.h"

#include "lua/LuaContext.h"

namespace match3 {

void LuaSocialProfileTypes::RegisterProfile(kestrel::LuaContext& context,
                                            const std::string& className) {
    if (!context.findTypeRecordByName(className))
        context.registerTypeMetatable(className, kestrel::Record{}, Base);
}

}  // namespace match3
