/*
 * Checks two diagnostics: the root dump, which names the path through which Lua holds each C++
 * object, and the timing report of LuaPerfCounter. The dump tests set up known references and
 * compare whole lines after Lines has masked the pointers. The timing test moves the HeadlessHost
 * clock by hand, so the reported times are exact sums.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "error/Error.h"
#include "lua/LuaPerfCounter.h"
#include "lua/LuaTestSupport.h"
#include "platform/headless/HeadlessHost.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using luatest::Eval;

class Held : public Object {
public:
    explicit Held(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return "test::" + name_; }

private:
    std::string name_;
};

// The report's lines without the pointers after "@" (addresses differ from run to run).
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    // Only digits after "@" are masked. A thread's name, as in thread@"application", survives
    // because a quote follows the sign.
    std::string masked = std::regex_replace(report, std::regex("@[0-9]+"), "@#");
    size_t start = 0;
    for (size_t end; (end = masked.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(masked.substr(start, end - start));
    // The text after the last newline is a line too, so an empty report gives one empty line.
    lines.push_back(masked.substr(start));
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(LuaTraceRootsTest, ListsEachObjectOnceUnderItsFirstPathAndTheDanglingHandles) {
    LuaContext lua{"application"};
    lua.openLibs();
    lua.pushObjectWithDefaultMT(std::make_shared<Held>("Shared"));
    lua.setGlobal("shared");
    lua.pushObjectWithDefaultMT(std::make_shared<Held>("Captured"));
    lua.setGlobal("tmp");
    // shared can now be reached as a global and through deep.inner.again, but is listed only once.
    // Clearing tmp leaves the upvalue of keep as the only path to Captured.
    Eval(lua,
         "deep = {inner = {again = shared}} "
         "local held = tmp tmp = nil function keep() return held end");
    auto loose = std::make_shared<Held>("Loose");
    // Registering gives a handle without pushing a Lua value, so no path leads to the object and
    // the dump calls it dangling.
    int handle = lua.registerObject(loose);

    std::vector<std::string> lines = Lines(lua.dump_roots());
    EXPECT_TRUE(Has(lines, "_G.\"shared\" -> test::Shared@#"));
    EXPECT_FALSE(Has(lines, "_G.\"deep\".\"inner\".\"again\" -> test::Shared@#"));
    EXPECT_TRUE(Has(lines, "_G.\"keep\".upvalue:\"held\" -> test::Captured@#"));
    bool hostFunction = false;
    for (const std::string& line : lines)
        hostFunction = hostFunction || line.find("-> kestrel::LuaFunction@#") != std::string::npos;
    EXPECT_TRUE(hostFunction);
    // The dashes separate the objects that were reached from the dangling handles.
    auto dashes = std::find(lines.begin(), lines.end(), "-----------");
    ASSERT_NE(dashes, lines.end());
    EXPECT_EQ(std::vector<std::string>(dashes + 1, lines.end()),
              (std::vector<std::string>{"dangling ref to test::Loose@#", "   no source recorded"}));
    // The dump only reads: the dangling handle still resolves and the stack is as it was.
    EXPECT_EQ(lua.getHandleObject(handle), loose);
    EXPECT_EQ(lua.getTop(), 0);
    lua.unregisterObject(loose.get());
}

TEST(LuaTraceRootsTest, ValuesOnAThreadStackAreRoots) {
    LuaContext lua{"application"};
    lua.openLibs();
    lua.pushObjectWithDefaultMT(std::make_shared<Held>("OnStack"));
    std::vector<std::string> lines = Lines(lua.dump_roots());
    // The path is the thread's name followed by the stack slot, here slot 1.
    EXPECT_TRUE(Has(lines, "thread@\"application\".1 -> test::OnStack@#"));
    EXPECT_EQ(lua.getTop(), 1);
}

TEST(LuaPerfCounterTest, ScopesAndGroupsReportTheirSelfTimes) {
    platform::HeadlessHost host;
    testing_support::LogCapture log;
    LuaPerfCounter counter;
    counter.pushModuleScope("outer");
    host.advance(5);
    counter.pushModuleScope("inner");
    host.advance(10);
    counter.popModuleScope();
    host.advance(3);
    counter.beginGroup("g");
    host.advance(2);
    counter.pushModuleScope("c");
    host.advance(4);
    counter.popModuleScope();
    host.advance(1);
    counter.beginGroup("h");
    host.advance(2);
    counter.endGroup("h");
    host.advance(1);
    // endGroup closes the innermost open group whatever name it is given; here that is g.
    counter.endGroup("any name");
    host.advance(2);
    // Nothing is logged while a scope is open; popping the outermost one writes the whole report.
    EXPECT_TRUE(log.at("debug").empty());
    counter.popModuleScope();
    ASSERT_EQ(log.at("debug").size(), 1u);
    EXPECT_EQ(log.at("debug")[0].sender, "LuaPerfCounter");
    // outer lasts 5+10+3+2+4+1+2+1+2 = 30 ms; without inner (10) and c (4) its self time is 16.
    // Group g gets 2+1+2+1 = 6: the time of c is left out, and the 2 ms of the nested group h
    // count towards g, with no entry of their own.
    EXPECT_EQ(log.at("debug")[0].text,
              "Lua performance statistics:\n"
              "Module outer: 30ms (self: 16ms, g: 6ms)\n"
              "  Module inner: 10ms (self: 10ms)\n"
              "  Module c: 4ms (self: 4ms)");
}

TEST(LuaPerfCounterTest, MisuseFailsByName) {
    LuaPerfCounter counter;
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { counter.popModuleScope(); }), "No module scope to pop");
    EXPECT_EQ(message([&] { counter.beginGroup("g"); }), "No module scope to begin group");
    EXPECT_EQ(message([&] { counter.endGroup("g"); }), "No module scope to end group");
    // With a scope open, endGroup gets past the scope check and fails on the missing group.
    counter.pushModuleScope("m");
    EXPECT_EQ(message([&] { counter.endGroup("g"); }), "No group to end");
    LuaContext lua{"application"};
    EXPECT_EQ(&lua.perfCounter(), &lua.perfCounter());
}

}  // namespace
}  // namespace kestrel
