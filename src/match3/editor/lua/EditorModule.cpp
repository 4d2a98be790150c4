/*
 * Forwards the editor interface to one shared LuaEditorModule, which takes over the host; callers
 * of get_lua_module share its ownership.
 */
#include "match3/editor/lua/EditorModule.h"

namespace match3 {

EditorModule::EditorModule(EditorHost host)
    : module_(std::make_shared<LuaEditorModule>(std::move(host))) {}

std::shared_ptr<kestrel::ILuaCModule> EditorModule::get_lua_module() {
    return module_;
}

void EditorModule::reset() {
    module_->reset();
}

std::shared_ptr<IEditorModule> CreateEditor(EditorHost host) {
    return std::make_shared<EditorModule>(std::move(host));
}

}  // namespace match3
