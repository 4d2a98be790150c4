#pragma once
// A display test context with "core.fx" required into the global "fx", and readers of the
// animation objects that globals hold.

#include <string>

#include "shell/fx/LuaFXTypes.h"
#include "shell/display/DisplayLuaTestSupport.h"

namespace kestrel::fxtest {

class FXLuaTest : public displaytest::DisplayLuaTest {
protected:
    void SetUp() override {
        DisplayLuaTest::SetUp();
        run("fx = require('core.fx')");
    }

    // The easing of a global holding an easing handle.
    EasingPtr easing(const std::string& global) {
        lua().getGlobal(global);
        EasingPtr e = LuaFXTypes::ToEasing(lua(), -1);
        lua().pop();
        return e;
    }
    double sample(const std::string& global, double t) { return easing(global)->getSample(nullptr, t); }
};

}  // namespace kestrel::fxtest
