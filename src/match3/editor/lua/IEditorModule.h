#pragma once
// What the application context sees of the level editor: its Lua module, the editor context
// the scripts opened (null before their first GetContext), and the reset that drops the
// editor's context and observers before the Lua context goes.

#include <memory>

#include "lua/LuaInterfaces.h"
#include "match3/editor/lua/EditorHost.h"

namespace match3 {

class Context;

class IEditorModule {
public:
    virtual ~IEditorModule() = default;
    virtual std::shared_ptr<kestrel::ILuaCModule> get_lua_module() = 0;
    virtual Context* context() = 0;
    virtual void reset() = 0;
};

// Always a new module for the host.
std::shared_ptr<IEditorModule> CreateEditor(EditorHost host);

}  // namespace match3
