/*
 * Checks how the fx module loads, what a context reload resets, and how an easing follows a
 * reactive value. It has its own fixture because the tests themselves decide when the module is
 * required.
 */
#include <gtest/gtest.h>

#include "adaptive/rx/RXValues.h"
#include "lua/LuaPreload.h"
#include "shell/fx/FXLuaTestSupport.h"
#include "shell/fx/LuaFX.h"

namespace kestrel::fxtest {
namespace {

// A reactive variable that a script can hold.
class ScriptVariable final : public Object, public RXVariable {
public:
    using RXVariable::RXVariable;
    std::string className() const override { return "ScriptVariable"; }
};

class LuaFXModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ISceneContainer& container = context.createSceneContainer(host.stage(), 0, false);
        context.initialize(&container);
    }
    // Async is one instance for the whole process, so its state would otherwise carry over into
    // the next test.
    void TearDown() override {
        context.reset();
        Async::Instance().resetForTesting();
    }
    // Looked up on each call, since a reload replaces the state and a kept reference would go
    // stale.
    LuaContext& lua() { return *context.mainLua(); }

    // Declared before the context, so it is destroyed after it.
    platform::HeadlessHost host;
    displaytest::MemoryContext context;
};

TEST_F(LuaFXModuleTest, LoadingRequiresTheDisplayModuleFirst) {
    luatest::Eval(lua(), "fx = require('core.fx')");
    EXPECT_TRUE(luatest::Eval(lua(), "return package.loaded['core.display'] ~= nil").asBool());
    EXPECT_EQ(luatest::Eval(lua(), "return class(fx.CreateAnimationContainer())").asString(),
              luafx::AnimationContainerType);
    // A context without the display module is refused at the require.
    LuaContext bare("bare");
    bare.openLibs();
    auto preload = std::make_shared<LuaPreload>();
    preload->registerModule(LuaFX::Name, std::make_shared<LuaFX>());
    bare.addProvider(preload);
    const std::string error = luatest::ErrorOf(bare, "require('core.fx')");
    EXPECT_NE(error.find("core.display"), std::string::npos) << error;
    // The refusal must come before any type is registered, leaving the bare state without a half
    // loaded module.
    EXPECT_EQ(bare.findTypeRecordByName(luafx::FXType), nullptr);
}

// The point added before the reload must be gone. Had the solver survived, solve would succeed and
// select(2, ...) would give an easing instead of the message.
TEST_F(LuaFXModuleTest, ReloadedContextHasItsOwnSolver) {
    luatest::Eval(lua(), "local s = require('core.fx').GetSplineSolver() s:addPoint(0, 1, 0)");
    context.reset();
    context.reload();
    EXPECT_EQ(luatest::Eval(lua(),
                            "local s = require('core.fx').GetSplineSolver()"
                            " return select(2, pcall(s.solve, s))")
                  .asString(),
              "Error: spline has no points");
}

// The easing keeps the variable, not the value it had when built, so the same handle gives 4 and
// then 7.
TEST_F(LuaFXModuleTest, ReactiveEasingReadsTheCurrentValue) {
    auto variable = std::make_shared<ScriptVariable>(Value(4.0));
    luatest::Eval(lua(), "fx = require('core.fx')");
    lua().pushUserdata(variable);
    lua().setGlobal("v");
    luatest::Eval(lua(), "e = fx.easing_rx(v)");
    lua().getGlobal("e");
    EasingPtr e = LuaFXTypes::ToEasing(lua(), -1);
    lua().pop();
    EXPECT_DOUBLE_EQ(e->getSample(nullptr, 0.5), 4);
    variable->setValue(Value(7.0));
    EXPECT_DOUBLE_EQ(e->getSample(nullptr, 0.5), 7);
}

}  // namespace
}  // namespace kestrel::fxtest
