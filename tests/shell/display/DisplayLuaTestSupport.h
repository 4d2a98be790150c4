#pragma once
// An application context over a headless stage and an in-memory file system, with
// "core.display" required into the global "display" of its Lua context.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "async/Async.h"
#include "lua/LuaTestSupport.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayModule.h"
#include "support/MemoryFileSystem.h"

namespace kestrel::displaytest {

class MemoryContext : public ApplicationContext {
public:
    std::shared_ptr<testsupport::MemoryFileSystem> files =
        std::make_shared<testsupport::MemoryFileSystem>();

protected:
    std::shared_ptr<IVirtualFileSystem> createVFS() override { return files; }
};

class DisplayLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ISceneContainer& container = context.createSceneContainer(host.stage(), 0, false);
        context.initialize(&container);
        run("display = require('core.display')");
    }
    void TearDown() override {
        context.reset();
        Async::Instance().resetForTesting();
    }

    LuaContext& lua() { return *context.mainLua(); }
    Value eval(const std::string& source) { return luatest::Eval(lua(), source); }
    void run(const std::string& source) { luatest::Eval(lua(), source); }
    // The exact error value the statements raise (through pcall), or "no error".
    std::string errorOf(const std::string& statements) {
        Value v = eval("local ok, e = pcall(function() " + statements +
                       " end) if ok then return 'no error' end return tostring(e)");
        return v.isString() ? v.asString() : "(not a text)";
    }
    LuaDisplayModule& module() {
        return *std::static_pointer_cast<LuaDisplayModule>(context.module(LuaDisplayModule::Name));
    }
    Scene& scene() { return context.container()->scene(); }
    // The node of a global holding a display object handle.
    DisplayObject* node(const std::string& global) {
        lua().getGlobal(global);
        DisplayObject* n = LuaDisplayTypes::ToHandleNode(lua(), -1);
        lua().pop();
        return n;
    }

    platform::HeadlessHost host;
    MemoryContext context;
};

}  // namespace kestrel::displaytest
