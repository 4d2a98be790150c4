#include "match3/service/social/LuaSocialProfileTypes.h"

#include "lua/LuaContext.h"

namespace match3 {

void LuaSocialProfileTypes::RegisterBase(kestrel::LuaContext& context) {
    if (!context.findTypeRecordByName(Base))
        context.registerTypeMetatable(Base, kestrel::Record{});
}

void LuaSocialProfileTypes::RegisterProfile(kestrel::LuaContext& context,
                                            const std::string& className) {
    RegisterBase(context);
    if (!context.findTypeRecordByName(className))
        context.registerTypeMetatable(className, kestrel::Record{}, Base);
}

}  // namespace match3
