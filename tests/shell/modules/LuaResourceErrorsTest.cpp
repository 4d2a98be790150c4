// Every Lua error of "core.resmgr" and "core.bundle", word for word, as a script's pcall sees
// it, and that a refused call has no effect.
#include <gtest/gtest.h>

#include "shell/modules/ResourceModulesRig.h"

namespace kestrel {
namespace {

using resmod_testing::Eval;

// Checks the exact text of errors raised for bad arguments, for waiting on the main state and for
// methods called on a wrong or disposed object. The cases of the table run in order on one Lua
// state with one loaded bundle, so what an early case stores or logs is still there for the later
// ones. Request and log counts taken after the calls show that a refused call started nothing.
class LuaResourceErrorsTest : public resmod_testing::ResourceModulesRig {};

TEST_F(LuaResourceErrorsTest, EveryErrorText) {
    addUiBundle();
    run("bundle.LoadSync('/bundle/ui.res')");
    // The call is pasted behind a return, so it must be a single Lua expression. A case that needs
    // statements, like the one with the disposed slice, wraps them in a function that is called on
    // the spot.
    struct Case {
        const char* call;
        const char* error;
    };
    // Arguments are checked before the ability to wait. All cases run on the main state, yet
    // 'a/../b' is refused for its name, and only the valid name 'game' gets as far as the error
    // about waiting.
    const Case cases[] = {
        {"resmgr.PrepareScripts(5)", "not a table"},
        {"resmgr.PrepareScripts('m.a')", "not a table"},
        {"resmgr.LoadScripts('a/../b')",
         "LoadScripts refuses the pack name 'a/../b': a pack name has no part '.' or '..'"},
        {"resmgr.LoadScripts('/a')",
         "LoadScripts refuses the pack name '/a': a pack name has no empty part"},
        {"resmgr.LoadScripts({})", "expected text at argument 1, got table"},
        {"resmgr.LoadScripts('game')",
         "LoadScripts waits for its result: call it from a coroutine"},
        {"resmgr.PrepareScripts({'m.a'})",
         "PrepareScripts waits for its result: call it from a coroutine"},
        {"resmgr.FetchFile('/data')", "FetchFile waits for its result: call it from a coroutine"},
        {"resmgr.LoadTexts('/data/t.csv')",
         "LoadTexts waits for its result: call it from a coroutine"},
        {"bundle.LoadSync('/bundle/ui.res')",
         "LoadSync waits for its result: call it from a coroutine"},
        {"bundle.LoadTagSync('GameUI.Task')",
         "LoadTagSync waits for its result: call it from a coroutine"},
        {"bundle.CreateSpriteSlice('GameUI.Task.None')",
         "'GameUI.Task.None' is not a sprite template"},
        {"bundle.CreateSpritePanel('GameUI.Task.None')",
         "'GameUI.Task.None' is not a sprite template"},
        {"bundle.CreateSpriteSlice('GameUI')", "'GameUI' is not a sprite template"},
        {"bundle.CreateSpritePanel('GameUI.Title')", "'GameUI.Title' is not a sprite template"},
        {"bundle.CreateTextureSprite('Backdrop')",
         "CreateTextureSprite: no texture is registered under the name 'Backdrop'"},
        {"bundle.CreateSpriteSlice('GameUI.Task.Button').getSliceLeft()",
         "expected self to be SpriteSlice (method call with '.' instead of ':'?)"},
        {"bundle.CreateSpriteSlice('GameUI.Task.Button').setSliceBottom("
         "bundle.CreateSymbol('GameUI.Task.Button'), 1)",
         "expected self to be SpriteSlice (method call with '.' instead of ':'?)"},
        {"bundle.CreateSpriteSlice('GameUI.Task.Button').getSliceTop({})",
         "expected self to be SpriteSlice (method call with '.' instead of ':'?)"},
        {"(function() local s = bundle.CreateSpriteSlice('GameUI.Task.Button') s:dispose() "
         "return s:setSliceRight(0.5) end)()",
         "attempt to use a disposed DisplayObject"},
    };
    // The cases share state: 'GameUI.Task.None' is asked for twice, but the first time stores an
    // empty template, so it is reported missing once. With 'GameUI' and 'GameUI.Title' that makes
    // the three warnings counted at the end. The stored template is no sprite, so the second call
    // is refused all the same.
    for (const Case& c : cases) {
        // pcall returns false and then the message, and select(2, ...) keeps the message. It is
        // compared whole, so a source position in front of it would fail the case.
        EXPECT_EQ(Eval(lua(), std::string("return select(2, pcall(function() return ") + c.call +
                                  " end))"),
                  Value(c.error))
            << c.call;
    }
    // The refused waits left nothing behind: no request on the tag, no pack read.
    EXPECT_EQ(context.tags()->findTag("GameUI.Task")->requests(), 0);
    EXPECT_EQ(logged("error", "$(msg)"), 0u);
    // A name without any template is reported as missing before it is refused.
    EXPECT_EQ(logged("warning", "Missing symbol '$(name)'"), 3u);
}

// A coroutine of the coroutine library cannot wait either; it is told so, and nothing starts.
TEST_F(LuaResourceErrorsTest, ACoroutineLibraryThreadCannotWait) {
    addUiBundle();
    run("bundle.LoadSync('/bundle/ui.res')");
    // coroutine.resume catches the error like pcall does and returns it as the second value.
    Value error = Eval(lua(),
                       "return select(2, coroutine.resume(coroutine.create(function() "
                       "bundle.LoadTagSync('GameUI.Task') end)))");
    EXPECT_EQ(error, Value("cannot wait here: this coroutine was made by the coroutine library; "
                           "wait inside async, xasync or a script run"));
    // The check comes before the request. Otherwise the tag would keep a request that no unload
    // matches.
    EXPECT_EQ(context.tags()->findTag("GameUI.Task")->requests(), 0);
}

}  // namespace
}  // namespace kestrel
