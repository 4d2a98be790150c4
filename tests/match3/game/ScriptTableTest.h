#pragma once
// A fixture for the native objects that keep functions from a table the scripts hand over: the
// field harness's main Lua state, a table made from a chunk, the chunk's "calls" list, text run
// or evaluated, and display objects put in Lua globals. The log is captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3::testsupport {

class ScriptTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.load();
        lua = harness.context().mainLua().get();
    }

    // A new display object, also the Lua global of that name.
    kestrel::DisplayObjectRef globalObject(const char* name) {
        kestrel::DisplayObjectRef object = kestrel::DisplayObject::Make();
        kestrel::LuaDisplayTypes::Push(*lua, object.get());
        lua->setGlobal(name);
        return object;
    }
    // The table the chunk returns.
    std::shared_ptr<kestrel::LuaReference> table(const std::string& source) {
        const int top = lua->getTop();
        lua->loadString(source);
        lua->call(0, 1);
        auto ref = lua->toReference(-1);
        lua->setTop(top);
        return ref;
    }
    // The strings of the global list "calls".
    std::vector<std::string> calls() {
        lua->getGlobal("calls");
        std::vector<std::string> out = FieldHarness::StringsOf(*lua);
        lua->pop();
        return out;
    }
    void run(const std::string& source) {
        lua->loadString(source);
        lua->call(0, 0);
    }
    // The chunk's one result as text ("" when it is none).
    std::string eval(const std::string& source) {
        lua->loadString(source);
        lua->call(0, 1);
        std::string out = lua->toString(-1).value_or("");
        lua->pop();
        return out;
    }

    testing_support::LogCapture log;
    FieldHarness harness;
    kestrel::LuaContext* lua = nullptr;
};

}  // namespace match3::testsupport
