// The invocation observer: which arguments make which event, events held until the game is
// ready (the newest of each kind), and the Lua-file event that only developer builds make.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/service/app/AppInvokeObserver.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using Args = std::vector<std::string>;

// Notes every event as one line: "notification TYPE", "file PATH", "lua [P1,P2,...]".
class RecordingReceiver : public IInvokeReceiver {
public:
    // Runs once per type, so an address with two types leaves two lines. An empty type still
    // leaves "notification " with its trailing space, which the expected lists contain.
    void onNotification(const std::string& type) override {
        events.push_back("notification " + type);
    }
    void onOpenFile(const std::string& path) override { events.push_back("file " + path); }
#if defined(GEMVALE_DEVELOPER)
    // Paths are joined without spaces: a.lua and dir/b.lua give "lua [a.lua,dir/b.lua]", and no
    // paths give "lua []", which still differs from no event at all.
    void onLuaFile(const std::vector<std::string>& paths) override {
        std::string line = "lua [";
        for (size_t i = 0; i < paths.size(); ++i)
            line += (i ? "," : "") + paths[i];
        events.push_back(line + "]");
    }
#endif
    std::vector<std::string> events;
};

// Turns the build flag into a value, so one test body can state the expectations of both builds
// with an ordinary condition, and both branches are compiled either way.
constexpr bool Developer =
#if defined(GEMVALE_DEVELOPER)
    true;
#else
    false;
#endif

class AppInvokeObserverTest : public ::testing::Test {
protected:
    // Drops the global observer that InitializeMakesTheObserverOnce creates. It happens before the
    // members go away, so that observer does not outlive the receiver it was given, and a later
    // test finds Instance() null again.
    ~AppInvokeObserverTest() override { AppInvokeObserver::ResetForTesting(); }

    // The rendered lines of a level with the sender "invoke".
    std::vector<std::string> lines(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto& l : log.at(level))
            if (l.sender == "invoke")
                out.push_back(l.text);
        return out;
    }

    // Most tests use this object directly, apart from the global instance, so events held in one
    // test cannot reach another.
    AppInvokeObserver observer;
    RecordingReceiver receiver;
    testing_support::LogCapture log;
};

TEST_F(AppInvokeObserverTest, OnlyTheFirstArgumentDecidesTheEvent) {
    struct Case {
        Args args;
        std::vector<std::string> events;
    };
    // A release build makes no Lua event, so the expected list is empty there.
    const std::vector<std::string> runscript =
        Developer ? std::vector<std::string>{"lua [a.lua,dir/b.lua]"} : std::vector<std::string>{};
    // The table fixes the edges of the match. Repeated types give one event each in address order,
    // and a type without a value gives an empty one. Another host, another parameter, a missing
    // scheme, a longer file extension, upper case, or the flag in second place gives nothing.
    // Arguments after a level's path are ignored.
    const std::vector<Case> cases = {
        {{"levels/world1.match3"}, {"file levels/world1.match3"}},
        {{"levels/world1.match3", "--runscript", "a.lua"}, {"file levels/world1.match3"}},
        {{"--runscript", "a.lua", "dir/b.lua"}, runscript},
        {{"--runscript"},
         Developer ? std::vector<std::string>{"lua []"} : std::vector<std::string>{}},
        {{"gemvale://bynotif?type=daily&other=1&type=weekly"},
         {"notification daily", "notification weekly"}},
        {{"gemvale://bynotif?type"}, {"notification "}},
        {{"gemvale://bynotif?kind=daily"}, {}},
        {{"gemvale://elsewhere?type=daily"}, {}},
        {{"bynotif?type=daily"}, {}},
        {{"world1.match3x"}, {}},
        {{"--RUNSCRIPT", "a.lua"}, {}},
        {{"a.lua", "--runscript"}, {}},
        {{}, {}},
    };
    // The receiver is set before the loop, so events arrive during onInvoke and nothing is held
    // from one case to the next. Clearing the list is therefore enough to separate the cases.
    observer.setReceiver(&receiver);
    for (const Case& c : cases) {
        receiver.events.clear();
        observer.onInvoke(c.args);
        // front() on an empty vector is undefined behaviour, hence the placeholder for the case
        // without arguments.
        EXPECT_EQ(receiver.events, c.events) << (c.args.empty() ? "<none>" : c.args.front());
    }
    // Release builds warn once for each "--runscript".
    EXPECT_EQ(lines("warning").size(), Developer ? 0u : 2u);
}

TEST_F(AppInvokeObserverTest, RunscriptWithTwoPathsIsHeldUntilTheReceiverIsSet) {
    observer.onInvoke({"--runscript", "first.lua", "second.lua"});
    EXPECT_TRUE(receiver.events.empty());
    observer.setReceiver(&receiver);
    // The same call ends differently by build: a developer build holds the paths, in their order,
    // until the receiver is set, while a release build has already dropped them with a warning.
    if (Developer) {
        EXPECT_EQ(receiver.events, std::vector<std::string>{"lua [first.lua,second.lua]"});
        EXPECT_TRUE(lines("warning").empty());
    } else {
        // A release build never runs local files: the invocation is logged and dropped.
        EXPECT_TRUE(receiver.events.empty());
        EXPECT_EQ(lines("warning"),
                  std::vector<std::string>{"Lua files run only in developer builds; ignored "
                                           "[\"first.lua\",\"second.lua\"]"});
    }
    const std::vector<std::string> traces = lines("trace");
    // One line for the invocation itself and one for what was recognised in it. Both are written
    // in either build, as the check stands outside the condition.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[1], "Found runscript");
    // Delivered once: a later receiver gets nothing.
    RecordingReceiver later;
    observer.setReceiver(&later);
    EXPECT_TRUE(later.events.empty());
}

TEST_F(AppInvokeObserverTest, HeldEventsKeepTheNewestOfEachKindAndComeInKindOrder) {
    observer.onInvoke({"gemvale://bynotif?type=daily"});
    observer.onInvoke({"--runscript", "old.lua"});
    observer.onInvoke({"old.match3"});
    observer.onInvoke({"gemvale://bynotif?type=weekly"});
    observer.onInvoke({"new.match3"});
    observer.onInvoke({"--runscript", "new.lua"});
    // An address with another host makes no event, so it must not push out the "weekly"
    // notification held by then.
    observer.onInvoke({"gemvale://elsewhere?type=ignored"});
    EXPECT_TRUE(receiver.events.empty());
    // Index 0 is the line for the whole command, so index 1 is the first one about its content. It
    // is traced while the event is still held.
    EXPECT_EQ(lines("trace")[1], "Invoked with notification type daily");

    observer.setReceiver(&receiver);
    // The first arrivals were notification, Lua, file, yet the file comes before the Lua event.
    // "daily", old.match3 and old.lua were each replaced by the later event of their kind.
    std::vector<std::string> expected = {"notification weekly", "file new.match3"};
    if (Developer)
        expected.push_back("lua [new.lua]");
    EXPECT_EQ(receiver.events, expected);
}

TEST_F(AppInvokeObserverTest, ResetHoldsEventsAgainUntilTheNextStart) {
    observer.setReceiver(&receiver);
    observer.onInvoke({"a.match3"});
    // reset also forgets the receiver, so b.match3 below is held although the same receiver object
    // still exists.
    observer.reset();
    EXPECT_EQ(observer.receiver(), nullptr);
    observer.onInvoke({"b.match3"});
    EXPECT_EQ(receiver.events, std::vector<std::string>{"file a.match3"});
    observer.setReceiver(&receiver);
    // Only b.match3 is added: a.match3 was delivered directly the first time and is not repeated
    // when the receiver returns.
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"file a.match3", "file b.match3"}));
    // Setting no receiver delivers nothing and holds what comes.
    observer.setReceiver(nullptr);
    // The count stays at 2, since with no receiver the event is held and not passed on.
    observer.onInvoke({"c.match3"});
    EXPECT_EQ(receiver.events.size(), 2u);
}

TEST_F(AppInvokeObserverTest, ArgumentsThatCannotBeParsedAreLoggedAndDropped) {
    observer.setReceiver(&receiver);
    // Bracketed hosts are outside the address grammar the parser takes.
    observer.onInvoke({"gemvale://[::1]/?type=daily", "more"});
    EXPECT_TRUE(receiver.events.empty());
    // The parser's reason comes with the line.
    EXPECT_EQ(lines("warning"), std::vector<std::string>{
                                    "Unable to parse: [\"gemvale://[::1]/?type=daily\",\"more\"] "
                                    "extra: error=invalid authority"});
    // The command is traced even though it cannot be parsed. The list has exactly one line, so no
    // recognised event was traced after it.
    EXPECT_EQ(lines("trace"), std::vector<std::string>{
                                  "Invoke command: [\"gemvale://[::1]/?type=daily\",\"more\"]"});
}

TEST_F(AppInvokeObserverTest, InitializeMakesTheObserverOnce) {
    // Holds only while no earlier test leaves a global observer behind, which the fixture's
    // destructor sees to.
    EXPECT_EQ(AppInvokeObserver::Instance(), nullptr);
    AppInvokeObserver::Initialize();
    AppInvokeObserver* first = AppInvokeObserver::Instance();
    ASSERT_NE(first, nullptr);
    first->onInvoke({"kept.match3"});
    // The second call must keep the existing object. A new one would lose the held kept.match3, so
    // the delivery below checks the observer's content as well as its address.
    AppInvokeObserver::Initialize();
    EXPECT_EQ(AppInvokeObserver::Instance(), first);
    first->setReceiver(&receiver);
    EXPECT_EQ(receiver.events, std::vector<std::string>{"file kept.match3"});
}

}  // namespace
}  // namespace match3
