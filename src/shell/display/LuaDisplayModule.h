#pragma once
// The native side of "core.display": it registers the display layer's Lua types (in the order
// other modules rely on: UIElement, UIEvent, Transform2D, DisplayObject, Text, BaseShape,
// ParticleSystemInstance, ParticleEffectObject, TextStyle, the native text format) and pushes
// the table of constructors. The module draws nothing: every function converts its arguments
// and calls the display tree, the scene container, text, shapes or particles.
//
// Lua listeners of display objects are kept per object in a record keyed by event type and
// function, so one function on two event types holds two references and removing it from one
// type leaves the other called. The record lives as long as its object: disposing the object
// (or the object's last reference going) releases every reference in it.

#include <cstddef>
#include <memory>

#include "display/tree/DisplayObject.h"
#include "lua/LuaInterfaces.h"
#include "shell/display/LuaDisplayTypes.h"

namespace kestrel {

class ApplicationContext;

class LuaDisplayModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.display";
    struct Listeners;

    explicit LuaDisplayModule(ApplicationContext& context);
    ~LuaDisplayModule() override;
    int load(LuaState& lua) override;

    static DisplayObjectRef ToDisplayObject(LuaState& lua, int idx) {
        return LuaDisplayTypes::ToDisplayObject(lua, idx);
    }
    // Display objects with a listener record now.
    size_t observedCount() const;

private:
    ApplicationContext& context_;
    std::shared_ptr<Listeners> listeners_;
};

}  // namespace kestrel
