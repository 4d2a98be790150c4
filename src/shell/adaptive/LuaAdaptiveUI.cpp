/*
 * Puts the widget and controller classes within reach of Lua scripts. The helpers at the top read
 * display objects and texts from argument slots, differing in how strict they are about nil and
 * disposed nodes. Loading first brings in the layout module, then lists the display classes,
 * registers the Lua types from base to derived, sets the hook that passes controller events to
 * scripts, and returns one table of widget and controller functions. The controller functions
 * share a record of live controllers with the module object.
 */
#include "shell/adaptive/LuaAdaptiveUI.h"

#include "adaptive/ui/ScrollingWidget.h"
#include "adaptive/ui/ShadowOverlayWidget.h"
#include "adaptive/ui/SymbolAlignWidget.h"
#include "adaptive/ui/SymbolFitWidget.h"
#include "adaptive/ui/TextWidget.h"
#include "adaptive/ui/controllers/LuaController.h"
#include "lua/LuaContext.h"
#include "lua/modules/LuaText.h"
#include "shell/adaptive/LuaAdaptiveUIMethods.h"
#include "shell/display/LuaDisplayTypes.h"

namespace kestrel {

namespace luaui {

DisplayObjectRef DisplayArg(LuaState& lua, int idx) {
    // Nil is a valid argument here and means no object; RequiredDisplayArg is the variant that
    // refuses it.
    if (lua.isNil(idx))
        return nullptr;
    return LuaDisplayTypes::ToDisplayObject(lua, idx);
}

DisplayObjectRef RequiredDisplayArg(LuaState& lua, int idx) {
    // Nil is refused before the conversion so that the error can name the argument's position.
    if (lua.isNil(idx))
        lua.error("expected DisplayObject as argument " + std::to_string(idx));
    DisplayObjectRef node = LuaDisplayTypes::ToDisplayObject(lua, idx);
    // A disposed node hears no touch and never lets its controller go.
    if (node->disposed())
        lua.error(luadisplay::DisposedMessage);
    return node;
}

DisplayObjectRef AsDisplayObject(LuaState& lua, int idx) {
    return DisplayObjectRef(LuaDisplayTypes::ToHandleNode(lua, idx));
}

std::optional<std::string> LocalizedMarkup(LuaState& lua, int idx) {
    return LuaText::ToString(lua, idx, luadisplay::EscapeVariables);
}

}  // namespace luaui

// The record exists from construction on, so liveControllers() can be asked before load() has run
// and then counts what a new record holds.
LuaAdaptiveUI::LuaAdaptiveUI() : live_(std::make_shared<LiveControllers>()) {}

LuaAdaptiveUI::~LuaAdaptiveUI() = default;

size_t LuaAdaptiveUI::liveControllers() const {
    return live_->kept.size();
}

int LuaAdaptiveUI::load(LuaState& lua) {
    // The layout module is loaded for its registrations, so no result is requested. Its own load
    // makes sure the reactive types are there too.
    lua.require("core.adaptive.layout", 0);
    LuaContext& c = lua.getContext();
    using namespace luaui;
    using luadisplay::DisplayObjectType;
    // The display classes are listed process-wide, the Lua types per context.
    LuaDisplayTypes::RegisterClass<Widget>(WidgetType, DisplayObjectType);
    // Each class is listed with its parent's Lua type, so a scrolling widget is based on Widget,
    // and Widget in turn on the display object type.
    LuaDisplayTypes::RegisterClass<ScrollingWidget>(ScrollingWidgetType, WidgetType);
    LuaDisplayTypes::RegisterClass<TextWidget>(TextWidgetType, WidgetType);
    LuaDisplayTypes::RegisterClass<SymbolAlignWidget>(SymbolAlignWidgetType, WidgetType);
    LuaDisplayTypes::RegisterClass<ShadowOverlayWidget>(ShadowOverlayWidgetType, WidgetType);
    LuaDisplayTypes::RegisterClass<SymbolFitWidget>(SymbolFitWidgetType, WidgetType);
    // Widget comes before the five types that name it as their base, and it needs the display
    // object type itself.
    c.registerTypeMetatable(WidgetType, WidgetMethods(), DisplayObjectType);
    c.registerTypeMetatable(ScrollingWidgetType, ScrollingWidgetMethods(), WidgetType);
    c.registerTypeMetatable(TextWidgetType, TextWidgetMethods(), WidgetType);
    c.registerTypeMetatable(SymbolAlignWidgetType, SymbolAlignWidgetMethods(), WidgetType);
    c.registerTypeMetatable(ShadowOverlayWidgetType, ShadowOverlayWidgetMethods(), WidgetType);
    c.registerTypeMetatable(SymbolFitWidgetType, SymbolFitWidgetMethods(), WidgetType);
    c.registerTypeMetatable(UIControllerType, UIControllerMethods());
    // From here on observers can be pushed: LuaAdaptiveRX::PushObserver uses this type name, so
    // CreateObserver fails in a context where this line has not run. UIController must already be
    // registered as the base.
    c.registerTypeMetatable(ObserverControllerType, ObserverControllerMethods(), UIControllerType);
    c.registerTypeMetatable(LuaSliderControllerType, SliderControllerMethods(), UIControllerType);
    // The controllers hand their events to scripts as display events from now on.
    LuaController::PushEvent = [](LuaState& l, UIEvent& event) {
        LuaDisplayTypes::PushEvent(l, &event);
    };

    Record table = WidgetFunctions();
    // The functions receive a share of the live record, so it lasts as long as either the module
    // object or a function that kept its share.
    for (const auto& [name, fn] : ControllerFunctions(live_))
        table.set(name, fn);
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
