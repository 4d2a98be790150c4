/*
 * Tests LuaContext through its handle table, type metatables, module providers, restricted
 * libraries, disposal and the watch on long entries. An object pushed to Lua is registered under a
 * numeric handle, and collecting or releasing its userdata drops that registration; many tests
 * check this by comparing handles and registration counts before and after a collection. Each test
 * builds its own contexts, so handles and globals don't carry over, while the base-class links
 * made by Classes are set once for the process.
 */
#include "lua/LuaContext.h"

#include <gtest/gtest.h>

#include "app/pellucid/Shims.h"
#include "lua/LuaChunk.h"
#include "lua/LuaNative.h"
#include "lua/LuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using luatest::ErrorOf;
using luatest::Eval;

class Thing : public Object {
public:
    explicit Thing(int id = 0) : id(id) {}
    // The string that ties an object to its metatable: it must match the name given to
    // registerTypeMetatable().
    std::string className() const override { return "test::Thing"; }
    int id;
};

// The type's metatable: `id` gives the thing's number; any other self is refused by name.
void RegisterThing(LuaContext& lua) {
    lua.registerTypeMetatable(
        "test::Thing", Record{{"id", LuaFunction::Make([](LuaState& l) {
                                   auto t = std::dynamic_pointer_cast<Thing>(l.toUserdataObject(1));
                                   // Null for a missing self, for a foreign userdata and for an
                                   // object of another class alike, so one check covers all three.
                                   // errorInvalidSelf() raises a Lua error, so t is not null
                                   // below.
                                   if (!t)
                                       l.errorInvalidSelf("Thing");
                                   l.pushNumber(t->id);
                                   return 1;
                               })}});
}

class Base : public Object {
public:
    std::string className() const override { return "test::Base"; }
};
class Derived : public Base {
public:
    std::string className() const override { return "test::Derived"; }
};
// Gets no metatable under its own name, so that pushing one has to go up the base link to
// test::Base.
class Unregistered : public Base {
public:
    std::string className() const override { return "test::Unregistered"; }
};

// The constructor registers the base links; the namespace-scope object below makes it run before
// the tests do.
struct Classes {
    Classes() {
        pellucid::ClassUtils::RegisterBase("test::Derived", "test::Base");
        pellucid::ClassUtils::RegisterBase("test::Unregistered", "test::Base");
    }
};
const Classes classes;

// Gives the same answer for any module name. The tests use a string as a reason for not finding
// it, true as a yes, and 7 as an answer that is neither.
class Provider : public ILuaModuleProvider {
public:
    Provider(Value answer, std::string source = "")
        : answer_(std::move(answer)), source_(std::move(source)) {}
    Value canLoadModule(const std::string&) override { return answer_; }
    int loadModule(LuaState& lua, const std::string& name) override {
        ++loads;
        lua.loadNamedString("@" + name, source_);
        return lua.call(0, 1);
    }
    int loads = 0;

private:
    Value answer_;
    std::string source_;
};

TEST(LuaContextTest, FreedHandlesAreReusedLastFreedFirst) {
    LuaContext lua("test");
    std::vector<std::shared_ptr<Thing>> things;
    for (int i = 0; i < 8; ++i) {
        things.push_back(std::make_shared<Thing>(i));
        EXPECT_EQ(lua.registerObject(things.back()), i + 1);
    }
    lua.unregisterObject(things[4].get());  // handle 5
    lua.unregisterObject(things[6].get());  // handle 7
    // The free handles form a stack: 5 then 7 were freed, so 7 comes back first, then 5, and with
    // none left the table grows to 9.
    EXPECT_EQ(lua.registerObject(std::make_shared<Thing>()), 7);
    EXPECT_EQ(lua.registerObject(std::make_shared<Thing>()), 5);
    EXPECT_EQ(lua.registerObject(std::make_shared<Thing>()), 9);
    // An object already in the table keeps its handle and only gains a count, from 1 to 2.
    EXPECT_EQ(lua.registerObject(things[0]), 1);
    EXPECT_EQ(lua.registrationCount(things[0].get()), 2);
    Thing stranger;
    try {
        lua.unregisterObject(&stranger);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unbalanced register/unregister");
    }
}

TEST(LuaContextTest, TheHandleTableOwnsItsObjects) {
    std::weak_ptr<Thing> watch;
    {
        LuaContext lua("test");
        auto thing = std::make_shared<Thing>();
        watch = thing;
        lua.registerObject(thing);
        // From here the table holds the one strong reference.
        thing.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(LuaContextTest, ObjectPushedThreeTimesHoldsOneHandleUntilAllAreCollected) {
    LuaContext lua("test");
    lua.openLibs();
    lua.registerTypeMetatable("test::Thing", Record());
    auto thing = std::make_shared<Thing>();
    // Each push makes its own userdata with one registration, so three userdata share a handle at
    // a count of 3, and each one collected takes one off.
    for (int i = 0; i < 3; ++i)
        lua.pushObject(thing);
    int handle = lua.handleOf(thing.get());
    EXPECT_GT(handle, 0);
    EXPECT_EQ(lua.registrationCount(thing.get()), 3);
    lua.pop(2);
    lua.gc();
    EXPECT_EQ(lua.registrationCount(thing.get()), 1);
    lua.pop(1);
    lua.gc();
    EXPECT_EQ(lua.handleOf(thing.get()), 0);
    EXPECT_EQ(lua.registerObject(std::make_shared<Thing>()), handle);
}

TEST(LuaContextTest, CollectionAtTheLimitAndTheDoublingRule) {
    LuaContext lua("test");
    lua.openLibs();
    lua.registerTypeMetatable("test::Thing", Record());
    // Objects held only by unreachable userdata: each push makes a userdata that is dropped.
    auto pushGarbage = [&](int n) {
        // Only the table owns the object after the push, and popping the userdata doesn't
        // unregister it: the entry stays counted until a collection runs.
        for (int i = 0; i < n; ++i) {
            lua.pushObject(std::make_shared<Thing>());
            lua.pop();
        }
    };
    std::vector<std::shared_ptr<Thing>> kept;
    auto keep = [&](int n) {
        for (int i = 0; i < n; ++i) {
            kept.push_back(std::make_shared<Thing>());
            lua.registerObject(kept.back());
        }
    };
    Eval(lua, "collectgarbage('stop')");  // only the handle table's collections run
    keep(500);
    // 500 kept and 523 dropped objects make 1023.
    pushGarbage(1023 - lua.liveCount());
    EXPECT_EQ(lua.liveCount(), 1023);  // 1023 objects: no collection yet
    pushGarbage(1);                    // the 1024th runs one
    EXPECT_LT(lua.liveCount(), 1024);
    EXPECT_EQ(lua.limit(), 1024);  // about 500 survive: below 70 %, the limit stays

    keep(800 - lua.liveCount());
    // 224 more reach 1024 and trigger the second collection. 800 of 1024 is about 78 %, above the
    // 70 % mark of roughly 717.
    pushGarbage(1024 - lua.liveCount());
    EXPECT_EQ(lua.limit(), 2048);  // 800 survive: at least 70 %, the limit doubles
    EXPECT_GE(lua.liveCount(), 800);
}

TEST(LuaContextTest, TypeRegistrationErrors) {
    LuaContext lua("test");
    lua.registerTypeMetatable("test::Base", Record());
    try {
        lua.registerTypeMetatable("test::Base", Record());
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "type 'test::Base' already registered");
    }
    try {
        lua.registerTypeMetatable("test::Other", Record(), "test::Missing");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "invalid type 'test::Missing'");
    }
    // A class found through its base is recorded under the base's type.
    lua.pushObject(std::make_shared<Unregistered>());
    EXPECT_EQ(lua.getObjectType(-1)->name, "test::Base");
    lua.pop();
    // The lookup above has taken the name, so a class's own metatable must be registered before
    // its first object is pushed.
    try {
        lua.registerTypeMetatable("test::Unregistered", Record());
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "type 'test::Unregistered' already registered");
    }
}

TEST(LuaContextTest, MethodsInheritAndFinalisersRunDerivedFirst) {
    LuaContext lua("test");
    lua.openLibs();
    std::vector<std::string> order;
    lua.registerTypeMetatable("test::Base", Record{{"hello", LuaFunction::Make([](LuaState& l) {
                                                        l.pushString("base hello");
                                                        return 1;
                                                    })}},
                              "", LuaFunction::Make([&](LuaState&) {
                                  order.push_back("F");
                                  return 0;
                              }));
    lua.registerTypeMetatable("test::Derived", Record(), "test::Base",
                              LuaFunction::Make([&](LuaState& l) {
                                  // Checks that self still resolves to an object while finalisers
                                  // run, which fails if the registration is dropped before them.
                                  order.push_back(l.toUserdataObject(1) ? "G" : "G without self");
                                  return 0;
                              }));
    // Kept here so that its address stays valid for handleOf() after the collection.
    auto derived = std::make_shared<Derived>();
    lua.pushObject(derived);
    lua.setGlobal("d");
    lua.pushObject(std::make_shared<Base>());
    lua.setGlobal("b");
    EXPECT_EQ(Eval(lua, "return d:hello()"), Value("base hello"));
    EXPECT_EQ(Eval(lua, "return class(d)"), Value("test::Derived"));
    // The type table is live: a method added by a script reaches objects pushed earlier, through
    // inheritance too, so 7 + 7 is 14.
    EXPECT_EQ(Eval(lua,
                   "gettypetable('test::Base').added = function() return 7 end return d:added() + "
                   "b:added()"),
              Value(14));
    EXPECT_EQ(Eval(lua,
                   "return gettypetable('nothing') == nil and select('#', class({})) == 0 and "
                   "class('s') == nil"),
              Value(true));
    Eval(lua, "d = nil b = nil collectgarbage()");
    // d's chain: G, then F, then the registration is dropped; b's: F. The two objects are
    // collected in the interpreter's order.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(std::count(order.begin(), order.end(), "F"), 2);
    // The order may be G F F or F G F, so G is searched for and the entry after it must be F.
    auto g = std::find(order.begin(), order.end(), "G");
    ASSERT_NE(g, order.end());
    EXPECT_EQ(*(g + 1), "F");
    EXPECT_EQ(lua.handleOf(derived.get()), 0);
}

TEST(LuaContextTest, SelfCheckMessage) {
    LuaContext lua("test");
    lua.openLibs();
    RegisterThing(lua);
    lua.pushObject(std::make_shared<Thing>(3));
    lua.setGlobal("t");
    EXPECT_EQ(Eval(lua, "return t:id()"), Value(3));
    EXPECT_EQ(Eval(lua, "return select(2, pcall(t.id))"),
              Value("expected self to be Thing (method call with '.' instead of ':'?)"));
    // io.stdout is a userdata that the host did not push; it must be refused, not read as if it
    // stood for an object.
    EXPECT_EQ(Eval(lua, "return select(2, pcall(t.id, io.stdout))"),
              Value("expected self to be Thing (method call with '.' instead of ':'?)"));
}

// A point with a settable x, and a finaliser that counts its runs.
struct PointContext {
    PointContext() {
        lua.openLibs();
        lua.registerTypeMetatable(
            "test::Thing", Record{{"setX", LuaFunction::Make([](LuaState& l) {
                                       auto t =
                                           std::dynamic_pointer_cast<Thing>(l.toUserdataObject(1));
                                       if (!t)
                                           l.errorInvalidSelf("Thing");
                                       t->id = static_cast<int>(l.toNumber(2));
                                       return 0;
                                   })}},
            "", LuaFunction::Make([this](LuaState&) {
                ++finalised;
                return 0;
            }));
    }
    void push(const std::shared_ptr<Thing>& thing, const std::string& global) {
        lua.pushObject(thing);
        lua.setGlobal(global);
    }
    LuaContext lua{"test"};
    int finalised = 0;
};

TEST(LuaContextTest, AFinaliserCalledByHandReleasesOnceAndClearsTheUserdata) {
    PointContext p;
    LuaContext& lua = p.lua;
    auto a = std::make_shared<Thing>(1);
    auto b = std::make_shared<Thing>(2);
    p.push(a, "a");
    const int handleOfA = lua.handleOf(a.get());
    // The finaliser as a script with the debug library would reach it.
    lua.getGlobal("a");
    // The C function ignores the `__metatable` field that makes Lua's getmetatable() return a
    // name.
    ASSERT_TRUE(lua_getmetatable(lua.native(), -1));
    lua.getField(-1, "__gc");
    lua.setGlobal("release");
    // Clears the userdata and the metatable from the stack; a left-over reference would keep `a`
    // from being collected below.
    lua.setTop(0);

    // The second call finds the userdata already cleared and does nothing, hence one run of the
    // finaliser.
    Eval(lua, "release(a) release(a)");
    EXPECT_EQ(lua.handleOf(a.get()), 0);
    EXPECT_EQ(p.finalised, 1);
    p.push(b, "b");
    // b now has the number that `a` was pushed under. If the released userdata still led to that
    // handle, setX(77) would write to b.
    EXPECT_EQ(lua.handleOf(b.get()), handleOfA);  // the freed handle is reused
    const std::string message = ErrorOf(lua, "a:setX(77)");
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "expected self to be Thing (method call with '.' instead of ':'?)");
    EXPECT_EQ(Eval(lua, "return a == b or ref_eq(a, b)"), Value(false));
    EXPECT_EQ(b->id, 2);
    // Collecting the released userdata must not take away the registration of b, which now sits
    // under the same handle.
    Eval(lua, "a = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(lua.registrationCount(b.get()), 1);
    EXPECT_EQ(p.finalised, 1);
    Eval(lua, "b:setX(5)");
    EXPECT_EQ(b->id, 5);
}

TEST(LuaContextTest, ScriptsCanNeitherReadNorReplaceTheHostsMetatables) {
    PointContext p;
    LuaContext& lua = p.lua;
    p.push(std::make_shared<Thing>(1), "a");
    lua.registerTypeMetatable("test::Derived", Record(), "test::Thing");
    // getmetatable() hands out the locking string, a type name, so indexing it for __gc gives nil
    // and the call raises. Had the finaliser been reached, pcall would return no second value and
    // finalised would not be 0.
    const std::pair<const char*, Value> cases[] = {
        {"return getmetatable(a)", Value("test::Thing")},
        {"return getmetatable(gettypetable('test::Derived'))", Value("test::Thing")},
        {"return select(2, pcall(function() return getmetatable(a).__gc(a) end)) ~= nil",
         Value(true)},
        {"return select(2, pcall(setmetatable, gettypetable('test::Derived'), {}))",
         Value("cannot change a protected metatable")},
        {"return class(a)", Value("test::Thing")},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Eval(lua, source), expected) << source;
    EXPECT_EQ(p.finalised, 0);

    // A metatable set through the host's helper is locked too, unless it names its own.
    lua.createTable();
    lua.createTable();
    lua.setMetatable(-2);
    lua.setGlobal("locked");
    lua.createTable();
    lua.createTable();
    lua.pushString("mine");
    // A `__metatable` already present is kept, so getmetatable() gives mine instead of locked.
    lua.setField(-2, "__metatable");
    lua.setMetatable(-2);
    lua.setGlobal("own");
    EXPECT_EQ(Eval(lua, "return getmetatable(locked) .. ' ' .. getmetatable(own)"),
              Value("locked mine"));
}

TEST(LuaContextTest, RequireAndDofileThroughTheProviders) {
    LuaContext lua("test");
    lua.openLibs();
    auto a = std::make_shared<Provider>(Value("a"));
    auto b = std::make_shared<Provider>(Value("b"));
    lua.addProvider(a);
    lua.addProvider(b);
    // String answers are listed after the colon in the order the providers were added.
    std::string message = ErrorOf(lua, "require('x.y')");
    EXPECT_NE(message.find("module 'x.y' not found:a, b"), std::string::npos) << message;

    LuaContext quiet("test");
    quiet.openLibs();
    // 7 is no reason to print, so the list stays empty and a line break follows the colon.
    quiet.addProvider(std::make_shared<Provider>(Value(7)));
    message = ErrorOf(quiet, "require('x.y')");
    EXPECT_NE(message.find("module 'x.y' not found:\n"), std::string::npos) << message;

    LuaContext counting("test");
    counting.openLibs();
    auto module =
        std::make_shared<Provider>(Value(true), "runs = (runs or 0) + 1 return {n = runs}");
    counting.addProvider(module);
    // dofile runs the source each time: 1 + 2 = 3. The first require runs it a third time and
    // caches the table, so the second require gives 3 again with loads still at 3.
    EXPECT_EQ(Eval(counting, "return dofile('m').n + dofile('m').n"), Value(3));
    EXPECT_EQ(Eval(counting, "return require('m').n"), Value(3));
    EXPECT_EQ(Eval(counting, "return require('m').n"), Value(3));
    EXPECT_EQ(module->loads, 3);
    EXPECT_EQ(ErrorOf(quiet, "dofile('nothing')").substr(0, 7), "nothing");
}

TEST(LuaContextTest, PrintLogsTheDumpsOfItsArguments) {
    LuaContext lua("test");
    lua.openLibs();
    testing_support::LogCapture log;
    // One log line per print call: strings are quoted, values are joined by a comma and a space,
    // and no arguments give an empty text.
    Eval(lua, "print('a', 1, {}) print()");
    auto lines = log.at("trace");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].sender, "lua-print");
    EXPECT_EQ(lines[0].text, "\"a\", 1, {}");
    EXPECT_EQ(lines[1].text, "");
}

TEST(LuaContextTest, ScriptsCannotDropRegistrationsTheyDidNotMake) {
    LuaContext lua("test");
    lua.openLibs();
    lua.registerTypeMetatable("test::Thing", Record());
    auto thing = std::make_shared<Thing>();
    lua.pushObject(thing);
    lua.setGlobal("t");
    // The script's own registration takes the count from 1 to 2 and back. The second unregister
    // would drop the one that belongs to the pushed userdata, so it is refused although the count
    // is 1.
    EXPECT_EQ(Eval(lua,
                   "cmodule.registerObject(t) cmodule.unregisterObject(t) return select(2, "
                   "pcall(cmodule.unregisterObject, t))"),
              Value("Error: Unbalanced register/unregister"));
    EXPECT_EQ(lua.registrationCount(thing.get()), 1);
}

TEST(LuaContextTest, ReleaseBuildsLeaveOutProcessFileAndNativeAccess) {
    LuaContext lua("application");
    lua.openLibs();
    lua.loadString("return 1");
    std::unique_ptr<LuaChunk> chunk = lua.toChunk(-1);
    lua.setTop(0);
    const char* probes[] = {
        "return os.execute ~= nil", "return io.popen ~= nil",  "return package.loadlib ~= nil",
        "return io.open ~= nil",    "return os.getenv ~= nil", "return debug.setmetatable ~= nil",
        "return loadfile ~= nil",
    };
    // Each function exists exactly when DeveloperLibraries is true, so the same test holds for
    // both kinds of build.
    for (const char* probe : probes)
        EXPECT_EQ(Eval(lua, probe), Value(LuaContext::DeveloperLibraries)) << probe;
    EXPECT_EQ(Eval(lua, "return debug.traceback ~= nil and os.time ~= nil"), Value(true));
    // Text chunks load in either build; below, load() returns nil and a message for a binary one
    // unless DeveloperLibraries is set.
    EXPECT_EQ(Eval(lua, "return (load('return 5'))()"), Value(5));
    // A binary chunk, even one this process made, is refused to scripts.
    EXPECT_EQ(Eval(lua,
                   "local ok, e = load(string.dump(function() return 1 end)) return ok == nil and "
                   "e ~= nil"),
              Value(!LuaContext::DeveloperLibraries));
}

TEST(LuaContextTest, DisposalReleasesEverythingAndRunsFinalisers) {
    auto thing = std::make_shared<Thing>();
    int finalised = 0;
    {
        LuaContext lua("test");
        lua.openLibs();
        lua.registerTypeMetatable("test::Thing", Record(), "", LuaFunction::Make([&](LuaState& l) {
                                      // Adds 1 for the right self and 100 for any other, so a
                                      // total of 1 proves both a single run and a correct object.
                                      finalised += l.toUserdataObject(1) == thing ? 1 : 100;
                                      return 0;
                                  }));
        lua.pushObject(thing);
        lua.setGlobal("t");
        EXPECT_NE(LuaContext::GetAllStacks().find("LUA CONTEXT test"), std::string::npos);
        lua.disposeContext();
        EXPECT_FALSE(lua.isValid());
        EXPECT_EQ(LuaContext::GetAllStacks().find("LUA CONTEXT test"), std::string::npos);
    }
    // Checked after the destructor, which must not finalise again what disposeContext() already
    // released.
    EXPECT_EQ(finalised, 1);
    // The local variable is the last owner; the lambda holds it by reference and adds nothing.
    EXPECT_EQ(thing.use_count(), 1);
}

// An entry of the host into the scripts that runs past the limit is named once, with its
// function, and runs to its end; quick entries say nothing.
TEST(LuaContextTest, AnEntryRunningPastItsLimitIsNamedOnce) {
    testing_support::LogCapture log;
    LuaContext lua("watched");
    lua.openLibs();
    lua.entryWatch().setLimit(0.05);
    lua.loadNamedString("=spin.lua", R"(
local function quick() return 1 end
function spin(seconds)
    local t = os.clock()
    while os.clock() - t < seconds do quick() end
    return "done"
end
)");
    lua.call(0, 0);
    const auto warnings = [&] {
        std::vector<std::string> out;
        for (const auto& line : log.at("warning"))
            out.push_back(line.text.substr(0, line.text.find('\n')));
        return out;
    };
    for (int i = 0; i < 3; ++i) {
        lua.getGlobal("spin");
        lua.pushNumber(0.001);
        lua.call(1, 1);
        lua.setTop(0);
    }
    EXPECT_TRUE(warnings().empty());
    // 0.3 s is six times the limit, yet gives one warning, and it names spin, not the quick()
    // calls it keeps making.
    lua.getGlobal("spin");
    lua.pushNumber(0.3);
    lua.call(1, 1);
    EXPECT_EQ(lua.toValue(-1), Value("done"));
    lua.setTop(0);
    EXPECT_EQ(warnings(), std::vector<std::string>{"A script entry of watched has run for more "
                                                   "than 0.05 s: the function at spin.lua:3"});
    lua.getGlobal("spin");
    lua.pushNumber(0.001);
    lua.call(1, 1);
    lua.setTop(0);
    EXPECT_EQ(warnings().size(), 1u);
}

TEST(LuaContextTest, AListSharesOneFinaliserAndKeepsIdentityAndReleasedState) {
    LuaContext lua("test");
    lua.openLibs();
    RegisterThing(lua);
    std::vector<std::shared_ptr<Thing>> things;
    for (int i = 0; i < 4; ++i)
        things.push_back(std::make_shared<Thing>(i));
    lua.pushObject(things[1]);
    lua.setGlobal("single");
    // Entries that hold no object are left out without a gap.
    lua.pushObjectArrayAs(ValueArray{Value(things[0]), Value(42), Value(things[1]), Value(nullptr),
                                     Value(things[2]), Value(things[3])},
                          "test::Thing");
    lua.setGlobal("list");
    // Six entries shrink to four, so list[2] is things[1] and list[3] is things[2], whose id is 2.
    EXPECT_EQ(Eval(lua,
                   "return #list == 4 and list[2] == single and ref_eq(list[2], single) and "
                   "list[3]:id() == 2 and class(list[1]) == 'test::Thing' and "
                   "getmetatable(list[1]) == 'test::Thing' and list[1] ~= list[2]"),
              Value(true));
    EXPECT_EQ(lua.registrationCount(things[1].get()), 2);

    // One handle of the list kept keeps the list's registrations.
    Eval(lua, "keep = list[4] list = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(lua.registrationCount(things[0].get()), 1);
    EXPECT_EQ(lua.registrationCount(things[1].get()), 2);
    // A handle that a script's finaliser revives after its list's release is a released one.
    Eval(lua,
         "local r = setmetatable({item = keep}, {__gc = function(t) revived = t.item end}) "
         "keep = nil r = nil collectgarbage() collectgarbage()");
    // The finaliser of r stores the userdata in a global, but the list's registrations are gone
    // all the same. things[1] stays at 1 through single.
    for (int i : {0, 2, 3})
        EXPECT_EQ(lua.handleOf(things[static_cast<size_t>(i)].get()), 0) << i;
    EXPECT_EQ(lua.registrationCount(things[1].get()), 1);
    EXPECT_EQ(Eval(lua, "return revived ~= nil"), Value(true));
    // The revived userdata still exists but gives no object, so it fails the self check.
    const std::string message = ErrorOf(lua, "return revived:id()");
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "expected self to be Thing (method call with '.' instead of ':'?)");
    EXPECT_EQ(Eval(lua, "return single:id()"), Value(1));
}

TEST(LuaContextTest, AListOfATypeWithAFinaliserKeepsOneFinaliserPerObject) {
    PointContext p;
    auto a = std::make_shared<Thing>(1);
    auto b = std::make_shared<Thing>(2);
    // This type has its own finaliser, which must run for each object, so two objects count 2;
    // setX shows that a list entry reaches its thing.
    p.lua.pushObjectArrayAs(ValueArray{Value(a), Value(b)}, "test::Thing");
    p.lua.setGlobal("list");
    Eval(p.lua, "list[2]:setX(9) list = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(b->id, 9);
    EXPECT_EQ(p.finalised, 2);
    EXPECT_EQ(p.lua.handleOf(a.get()), 0);
    EXPECT_EQ(p.lua.handleOf(b.get()), 0);
}

}  // namespace
}  // namespace kestrel
