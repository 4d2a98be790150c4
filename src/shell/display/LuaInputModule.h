#pragma once
// "core.input": the keyboard's shift state, from the application's global key state, and
// whether the run is headless (its stage the headless host's, so no person's input reaches
// it: the scripts then play by themselves). It keeps no state of its own.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;

class LuaInputModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.input";
    explicit LuaInputModule(ApplicationContext& context) : context_(context) {}
    int load(LuaState& lua) override;

private:
    ApplicationContext& context_;
};

}  // namespace kestrel
