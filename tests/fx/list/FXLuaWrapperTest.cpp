#include "fx/list/FXLuaWrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"
#include "fx/combinators/FXOne.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/fxb.h"
#include "fx/list/FXList.h"
#include "lua/LuaReference.h"
#include "lua/LuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using luatest::Eval;

// Callbacks log their name and the handle they received in the global "calls".
class FXLuaWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua = std::make_unique<LuaContext>("application");
        lua->openLibs();
        Eval(*lua, "calls = {}");
        FXLuaWrapper::PushHandle = [this](LuaState& l, FXLuaWrapper&) {
            ++pushed;
            l.pushString("handle");
        };
    }
    // PushHandle is static and its lambda captures this fixture, so it has to be cleared before
    // the fixture is gone. The lists hold the raw context pointer but are local to the test
    // bodies, so they are destroyed before the context is reset here.
    void TearDown() override {
        FXLuaWrapper::PushHandle = nullptr;
        lua.reset();
    }
    std::shared_ptr<LuaReference> recorder(const std::string& name) {
        lua->loadNamedString(
            "=test", "return function(h) calls[#calls + 1] = '" + name + ":' .. tostring(h) end");
        // Runs the chunk, which leaves the inner function on the stack. The reference keeps that
        // function, and the pop restores the stack to its earlier height.
        lua->call(0, 1);
        auto ref = lua->toReference(-1);
        lua->pop();
        return ref;
    }
    std::string calls() {
        return Eval(*lua, "local s = table.concat(calls, ',') calls = {} return s").asString();
    }

    platform::HeadlessHost host;
    std::unique_ptr<LuaContext> lua;
    int pushed = 0;
};

TEST_F(FXLuaWrapperTest, CallbacksRunOnCompletionAtOnceWhenLateAndWhenReplaced) {
    FXList list(lua.get());
    FXLuaWrapper* wrapper = FXLuaWrapper::Make(list.run(fxb::wait(1)));
    wrapper->setCallback(recorder("first"));
    EXPECT_EQ("", calls());
    wrapper->setCallback(recorder("second"));
    EXPECT_EQ("first:handle", calls()) << "a replaced callback is called at once";
    list.update(0.5);
    EXPECT_EQ("", calls());
    list.update(1);
    EXPECT_EQ("second:handle", calls());
    EXPECT_EQ(nullptr, wrapper->fx());
    wrapper->setCallback(recorder("late"));
    EXPECT_EQ("late:handle", calls()) << "set after completion: called at once";
    wrapper->finish();
    wrapper->interrupt();
    // One handle for each callback that ran: first, second and late. The finish and interrupt
    // after completion call nothing.
    EXPECT_EQ(3, pushed);
    wrapper->dispose();
}

TEST_F(FXLuaWrapperTest, TheWrapperReturnsToThePoolOnlyOnceCompletedAndCollected) {
    FXList list(lua.get());
    FXLuaWrapper* wrapper = FXLuaWrapper::Make(list.run(fxb::wait(1)));
    // Read after Make, so the wrapper in use is not part of the baseline and its return shows as
    // exactly one more.
    const size_t taken = FXLuaWrapper::pooled();
    wrapper->dispose();
    EXPECT_EQ(taken, FXLuaWrapper::pooled()) << "collected before its animation ended";
    wrapper->setCallback(recorder("cb"));
    list.update(2);
    EXPECT_EQ("cb:handle", calls());
    EXPECT_TRUE(wrapper->referenced()) << "the handle given to the callback counts";
    EXPECT_EQ(taken, FXLuaWrapper::pooled());
    // Disposes the handle that was pushed for the callback; the first one was disposed before the
    // animation ended.
    wrapper->dispose();
    EXPECT_EQ(taken + 1, FXLuaWrapper::pooled());
    EXPECT_THROW(wrapper->dispose(), Error) << "no handle is left to collect";
    EXPECT_EQ(taken + 1, FXLuaWrapper::pooled());
}

TEST_F(FXLuaWrapperTest, FinishingDuringThePassIsAnErrorForTheScript) {
    FXList list(lua.get());
    FXLuaWrapper* wrapper = FXLuaWrapper::Make(list.run(&FXOne::Instance));
    std::string refusal;
    list.run(fxb::exec([&](bool) {
        try {
            wrapper->finish();
        } catch (const Error& e) {
            refusal = e.what();
        }
    }));
    list.update(0.1);
    EXPECT_EQ("can't finish effect while updating!", refusal);
    // An error raised in a Lua callback is logged and does not escape: finish() returns normally
    // and the wrapper has let go of its animation.
    testing_support::LogCapture capture;
    lua->loadNamedString("=test", "return function() error('bad callback') end");
    lua->call(0, 1);
    wrapper->setCallback(lua->toReference(-1));
    lua->pop();
    wrapper->finish();
    EXPECT_EQ(nullptr, wrapper->fx());
    ASSERT_EQ(1u, capture.at("error").size());
    EXPECT_NE(std::string::npos, capture.at("error")[0].text.find("Lua error in fx callback:\n"));
    wrapper->dispose();
}

TEST_F(FXLuaWrapperTest, APoolThatReaches1024IsCutTo512) {
    FXLuaWrapper::PushHandle = nullptr;
    FXList list;
    std::vector<FXLuaWrapper*> wrappers;
    for (int i = 0; i < 1100; ++i)
        wrappers.push_back(FXLuaWrapper::Make(list.run(&FXOne::Instance)));
    // Making 1100 wrappers also drains whatever earlier tests left in the pool, so the counts
    // below start from zero.
    ASSERT_EQ(0u, FXLuaWrapper::pooled());
    list.interruptAll();
    // The animations have ended, so each dispose returns one wrapper. The 1023rd leaves 1023
    // pooled, the 1024th reaches the limit and the pool drops to 512, and the remaining 1100 -
    // 1024 = 76 are added on top, giving 588.
    for (size_t i = 0; i < wrappers.size(); ++i) {
        wrappers[i]->dispose();
        if (i == 1022) {
            EXPECT_EQ(1023u, FXLuaWrapper::pooled());
        } else if (i == 1023) {
            EXPECT_EQ(512u, FXLuaWrapper::pooled());
        }
    }
    EXPECT_EQ(512u + 76u, FXLuaWrapper::pooled());
}

}  // namespace
}  // namespace kestrel
