#pragma once
// A display test context with "core.adaptive.rx" in the global "rx" and "core.adaptive.layout"
// in "layout", the screen block in "s", and the observer types that "core.adaptive.ui" would
// register (ObserverController with its own methods over a UIController whose dispose reaches
// the observer's).

#include <memory>
#include <string>

#include "adaptive/rx/RX.h"
#include "lua/LuaContext.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveRX.h"
#include "shell/adaptive/ObserverController.h"
#include "shell/display/DisplayLuaTestSupport.h"

namespace kestrel::adaptivetest {

class AdaptiveLuaTest : public displaytest::DisplayLuaTest {
protected:
    void SetUp() override {
        DisplayLuaTest::SetUp();
        RegisterObserverTypes(lua());
        run("rx = require('core.adaptive.rx') layout = require('core.adaptive.layout')"
            " s = layout.GetScreenBlock()");
    }

    static void RegisterObserverTypes(LuaContext& lua) {
        Record controller{{"dispose", LuaFunction::Make([](LuaState& l) {
                               if (auto observer = LuaAdaptiveRX::ToObserver(l, 1))
                                   observer->dispose();
                               return 0;
                           })}};
        lua.registerTypeMetatable(luarx::UIControllerType, controller);
        lua.registerTypeMetatable(luarx::ObserverControllerType, LuaAdaptiveRX::ObserverMethods(),
                                  luarx::UIControllerType);
    }

    // A new stage size, and the scene's resize to its drawable size (which the container
    // makes at its next frame with a GPU context).
    void resizeStage(int32_t width, int32_t height, int32_t drawableWidth = 0,
                     int32_t drawableHeight = 0) {
        host.stage().resize(width, height, drawableWidth, drawableHeight);
        scene().resize(host.stage().drawableWidth(), host.stage().drawableHeight());
    }
    double number(const std::string& expression) { return eval("return " + expression).asNumber(); }
    std::string text(const std::string& expression) {
        Value v = eval("return " + expression);
        return v.isString() ? v.asString() : "(not a text)";
    }
    // The reactive value a global holds.
    RXValuePtr reactive(const std::string& global) {
        lua().getGlobal(global);
        RXValuePtr value = LuaAdaptiveRX::ToRX(lua(), -1);
        lua().pop();
        return value;
    }
    LuaAdaptiveLayout& layoutModule() {
        return *std::static_pointer_cast<LuaAdaptiveLayout>(
            context.module(LuaAdaptiveLayout::Name));
    }
};

}  // namespace kestrel::adaptivetest
