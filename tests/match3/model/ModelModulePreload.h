#pragma once
// "core.game.model" in the preload list of a bare Lua context, with stand-ins of the modules it
// requires, "core.display" and "core.adaptive.ui": each registers only the base type that the
// model's avatar views build on (the display object, and the widget over it) and answers an
// empty table.

#include <memory>
#include <string>

#include "adaptive/ui/Widget.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "match3/model/LuaGameModelModule.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3::modeltest {

class BaseTypeModule final : public kestrel::ILuaCModule {
public:
    BaseTypeModule(std::string type, std::string base)
        : type_(std::move(type)), base_(std::move(base)) {}
    int load(kestrel::LuaState& lua) override {
        // The widget class is listed as the real module lists it, for the classes over it.
        if (type_ == kestrel::luaui::WidgetType)
            kestrel::LuaDisplayTypes::RegisterClass<kestrel::Widget>(type_, base_);
        lua.getContext().registerTypeMetatable(type_, kestrel::Record{}, base_);
        lua.pushTable(kestrel::Record{});
        return 1;
    }

private:
    std::string type_;
    std::string base_;
};

// The module is loaded by the first require of "core.game.model".
inline void PreloadModelModule(
    kestrel::LuaContext& lua,
    std::shared_ptr<LuaGameModelModule> module = std::make_shared<LuaGameModelModule>()) {
    auto preload = std::make_shared<kestrel::LuaPreload>();
    preload->registerModule(LuaGameModelModule::Name, std::move(module));
    preload->registerModule(
        kestrel::LuaDisplayModule::Name,
        std::make_shared<BaseTypeModule>(kestrel::luadisplay::DisplayObjectType, ""));
    preload->registerModule(
        kestrel::LuaAdaptiveUI::Name,
        std::make_shared<BaseTypeModule>(kestrel::luaui::WidgetType,
                                         kestrel::luadisplay::DisplayObjectType));
    lua.addProvider(preload);
}

}  // namespace match3::modeltest
