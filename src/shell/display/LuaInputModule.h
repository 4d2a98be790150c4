#pragma once
// "core.input": the keyboard's shift state, from the application's global key state. It keeps
// no state of its own.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;

class LuaInputModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.input";
    explicit LuaInputModule(ApplicationContext&) {}
    int load(LuaState& lua) override;
};

}  // namespace kestrel
