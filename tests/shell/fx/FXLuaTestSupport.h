#pragma once
// A display test context with "core.fx" required into the global "fx", a list of running
// animations on its Lua state, and readers of the animation objects that globals hold.

#include <memory>
#include <string>

#include "fx/combinators/FXWrap.h"
#include "fx/list/FXList.h"
#include "fx/list/FXLuaWrapper.h"
#include "shell/display/DisplayLuaTestSupport.h"
#include "shell/fx/LuaFXTypes.h"

namespace kestrel::fxtest {

class FXLuaTest : public displaytest::DisplayLuaTest {
protected:
    void SetUp() override {
        DisplayLuaTest::SetUp();
        run("fx = require('core.fx')");
        list = std::make_unique<FXList>(&lua());
    }
    void TearDown() override {
        list.reset();
        DisplayLuaTest::TearDown();
    }

    // The easing of a global holding an easing handle.
    EasingPtr easing(const std::string& global) {
        lua().getGlobal(global);
        EasingPtr e = LuaFXTypes::ToEasing(lua(), -1);
        lua().pop();
        return e;
    }
    double sample(const std::string& global, double t) {
        return easing(global)->getSample(nullptr, t);
    }
    // The text the expression gives.
    std::string text(const std::string& expression) {
        return eval("return " + expression).asString();
    }
    // The node of a global holding a node handle.
    FX* node(const std::string& global) {
        lua().getGlobal(global);
        FX* n = LuaFXTypes::ToNode(lua(), -1);
        lua().pop();
        return n;
    }
    // Runs the tree of the global in the list, with its Lua handle in the global "w".
    FXWrap* runGlobal(const std::string& global) {
        FXWrap* wrap = list->run(node(global));
        FXLuaWrapper::PushHandle(lua(), *FXLuaWrapper::Make(wrap));
        lua().setGlobal("w");
        return wrap;
    }

    std::unique_ptr<FXList> list;
};

}  // namespace kestrel::fxtest
