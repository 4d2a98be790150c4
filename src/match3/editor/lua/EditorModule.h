#pragma once
// The editor module of one filling of the Lua preload list: it owns the one Lua module.

#include "match3/editor/lua/IEditorModule.h"
#include "match3/editor/lua/LuaEditorModule.h"

namespace match3 {

class EditorModule : public IEditorModule {
public:
    explicit EditorModule(EditorHost host);
    std::shared_ptr<kestrel::ILuaCModule> get_lua_module() override;
    Context* context() override { return module_->context(); }
    void reset() override;
    LuaEditorModule& luaModule() { return *module_; }

private:
    std::shared_ptr<LuaEditorModule> module_;
};

}  // namespace match3
