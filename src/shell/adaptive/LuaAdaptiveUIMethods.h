#pragma once
// The function tables and method tables of "core.adaptive.ui", one builder per family, and
// the argument readers they share. Internal to the module.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "adaptive/ui/controllers/UIController.h"
#include "data/Value.h"
#include "display/tree/DisplayObject.h"
#include "lua/LuaInterfaces.h"
#include "shell/adaptive/LuaAdaptiveUI.h"

namespace kestrel {

class LuaState;

// The controllers the module keeps alive: each until a script disposes it or its hitbox is
// disposed. Keyed by the controller; the order is never walked.
struct LuaAdaptiveUI::LiveControllers
    : public std::enable_shared_from_this<LuaAdaptiveUI::LiveControllers> {
    std::map<UIController*, std::shared_ptr<UIController>> kept;
    // Keeps the controller until forget, or until the node is disposed, which disposes it.
    void keep(std::shared_ptr<UIController> controller, DisplayObject& node);
    // Lets go of the controller once the asynchronous queue drains.
    void forget(UIController* controller);
};

namespace luaui {

inline LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// The display object at idx: null for nil, else the display module's reading.
DisplayObjectRef DisplayArg(LuaState& lua, int idx);
// The display object at idx, which the controller requires: nil raises "expected
// DisplayObject as argument " and the index, a disposed node the display module's disposed
// error.
DisplayObjectRef RequiredDisplayArg(LuaState& lua, int idx);
// The display object at idx, or null for a value of any other kind.
DisplayObjectRef AsDisplayObject(LuaState& lua, int idx);
// The localised markup of the key at idx with the variables at idx + 1 (or of the table at
// idx, which names the key under "text" and holds the variables), every text among the
// variables escaped so that it shows as written; none for an empty or missing key.
std::optional<std::string> LocalizedMarkup(LuaState& lua, int idx);

// The constructors of widgets and controllers.
Record WidgetFunctions();
Record ControllerFunctions(const std::shared_ptr<LuaAdaptiveUI::LiveControllers>& live);

Record WidgetMethods();
Record ScrollingWidgetMethods();
Record TextWidgetMethods();
Record SymbolAlignWidgetMethods();
Record ShadowOverlayWidgetMethods();
Record SymbolFitWidgetMethods();
Record UIControllerMethods();
Record ObserverControllerMethods();
Record SliderControllerMethods();

}  // namespace luaui
}  // namespace kestrel
