#pragma once
// The native side of "core.adaptive.ui": it registers the Lua types of widgets, scrolling
// widgets, text, symbol and overlay widgets and of the touch controllers and reactive
// observers, and pushes the table of the functions that create them. The widget types build
// on the display object type of "core.display", which must have been loaded in the same Lua
// context before: load requires "core.adaptive.layout" (and through it "core.adaptive.rx")
// but not "core.display".
//
// A widget is pushed with the type of its class or of its nearest listed base, so a clip,
// symbol fill or invisible overlay widget carries the Widget type. A controller lives until
// a script disposes it, or until its hitbox (the update controller's target) is disposed:
// the module keeps it, not the script's handle, so a script may drop the handle of a button
// and the button still works.

#include <memory>

#include "lua/LuaInterfaces.h"
#include "shell/adaptive/LuaAdaptiveRX.h"

namespace kestrel {

namespace luaui {

// The registered type names, the qualified names of the classes.
inline constexpr const char* WidgetType = "kestrel::Widget";
inline constexpr const char* ScrollingWidgetType = "kestrel::ScrollingWidget";
inline constexpr const char* TextWidgetType = "kestrel::TextWidget";
inline constexpr const char* SymbolAlignWidgetType = "kestrel::SymbolAlignWidget";
inline constexpr const char* ShadowOverlayWidgetType = "kestrel::ShadowOverlayWidget";
inline constexpr const char* SymbolFitWidgetType = "kestrel::SymbolFitWidget";
// The controller types are named as "core.adaptive.rx" names the observer's.
inline constexpr const char* UIControllerType = luarx::UIControllerType;
inline constexpr const char* ObserverControllerType = luarx::ObserverControllerType;
inline constexpr const char* LuaSliderControllerType = "LuaSliderController";

}  // namespace luaui

class LuaAdaptiveUI : public ILuaCModule {
public:
    static constexpr const char* Name = "core.adaptive.ui";
    struct LiveControllers;

    LuaAdaptiveUI();
    ~LuaAdaptiveUI() override;
    int load(LuaState& lua) override;

    // Controllers made by scripts and neither disposed nor left by their hitbox.
    size_t liveControllers() const;

private:
    std::shared_ptr<LiveControllers> live_;
};

}  // namespace kestrel
