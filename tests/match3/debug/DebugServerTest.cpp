/*
 * Runs the debug service client against a fake game server and checks the info text it assembles
 * and the requests it sends. The fixture fills process-wide singletons with its own analytics,
 * debug host, log buffer and service address. A test then sets the host's data or the log text,
 * makes a call, pumps the loop until the promise settles, and reads the recorded request back from
 * the server. Since the singletons outlive a test, TearDown must undo what SetUp installed.
 */
#include "match3/debug/DebugServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DebugTestSupport.h"
#include "analytics/Analytics.h"
#include "app/BuildID.h"
#include "match3/debug/DebugExtraInfo.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/service/utils/SendLog.h"
#include "net/HttpTestSupport.h"
#include "platform/SystemInfo.h"
#include "shell/ApplicationContext.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using debugtest::ArgsOf;
using debugtest::Calls;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using testing_support::FakeGameServer;

class DebugServerTest : public http_testing::HttpTest {
protected:
    // The installs come before the early return for a skipped test, so they are in place whether
    // or not a server was started. After a skip `server_` stays null.
    void SetUp() override {
        kestrel::Analytics::Install(analytics);
        DebugHost::Install(debugHost);
        kestrel::Log.setLogBuffer(&logBuffer);
        DebugExtraInfo::Instance().info = Record{};
        HttpTest::SetUp();
        // The fake server starts only where there is an HTTP transport (not in the web build).
        if (IsSkipped())
            return;
        // The handler is registered before the client learns the address, so no call can reach a
        // server that has no debug service yet.
        server_ = std::make_unique<FakeGameServer>();
        debugtest::ServeDebug(*server_, refuse);
        DebugServer::Instance().configure(server_->url("/api/debug"));
    }
    // The log buffer is a member handed over as a raw pointer, so it has to be detached here,
    // before the fixture is destroyed.
    void TearDown() override {
        DebugServer::Instance().configure("");
        DebugExtraInfo::Instance().info = Record{};
        kestrel::Log.setLogBuffer(nullptr);
        DebugHost::Install(nullptr);
        kestrel::Analytics::Install(nullptr);
    }
    // Valid only when SetUp was not skipped, since it dereferences `server_` unchecked.
    FakeGameServer& game() { return *server_; }

    // The arguments of the one call the promise made, once it settled.
    Record argsAfter(const kestrel::PromisePtr& promise) {
        auto o = watch(promise);
        runUntil([&] { return o->settled; });
        const auto calls = Calls(game());
        // The server keeps the calls of the whole test, so the last one belongs to this promise
        // even when a test loops over several calls. An empty record means that nothing arrived.
        return calls.empty() ? Record{} : ArgsOf(calls.back());
    }

    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<debugtest::CountingHost> debugHost =
        std::make_shared<debugtest::CountingHost>();
    debugtest::TextLogBuffer logBuffer;
    // The server's handler holds a reference to this flag and reads it while answering, so a
    // change affects only batches answered afterwards.
    std::atomic<bool> refuse{false};
    testing::CurrentThemeGuard themes;
    kestrel::ApplicationContext context;

private:
    // Declared last so that it is destroyed first: its handler refers to `refuse`, which must
    // still exist then.
    std::unique_ptr<FakeGameServer> server_;
};

// A page's host: its session entries, the page's extra information (a scripts' entry replaces
// the page's os, and build is always the build id), sorted, structured values as JSON.
TEST_F(DebugServerTest, TheInfoTextOfAPage) {
    debugHost->session = Record{{"embed", "vk"},
                                {"target", "web"},
                                {"referrer", "https://portal.example/play"},
                                {"skin", "valdrune"}};
    // `os` and `build` are planted here to lose against the scripts' entry and the real build id.
    // The record and the list show that nested values come out as JSON, while top-level strings
    // stay unquoted.
    debugHost->page = Value(Record{{"browser", "Chromium 120"},
                                   {"os", "page os"},
                                   {"cores", 8},
                                   {"touch", false},
                                   {"screen", Record{{"w", 1280}, {"h", 720.5}}},
                                   {"langs", ValueArray{"ru", "en"}},
                                   {"build", "page build"}});
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Diamonds);
    // This key collides with the page's `os` and replaces it, while `level` below exists in no
    // other source and is simply added.
    DebugExtraInfo::Instance().set_item("os", "scripts os");
    DebugExtraInfo::Instance().set_item("level", "12");
    EXPECT_EQ(DebugServer::TextForm(DebugServer::Instance().info(context)),
              std::string("browser: Chromium 120\n"
                          "build: ") +
                  kestrel::BuildID::ID +
                  "\n"
                  "cores: 8\n"
                  "embed: vk\n"
                  "langs: [\"ru\",\"en\"]\n"
                  "level: 12\n"
                  "os: scripts os\n"
                  "referrer: https://portal.example/play\n"
                  "screen: {\"w\":1280,\"h\":720.5}\n"
                  "skin: valdrune\n"
                  "target: web\n"
                  "theme: diamonds\n"
                  "touch: false");
}

// An application: the operating system and the GPU context's driver ("" without one).
TEST_F(DebugServerTest, TheInfoOfAnApplicationNamesItsSystemAndGPU) {
    // No page information is set, so `os` has to come from the system instead.
    debugHost->session = Record{{"target", "desktop_app"}};
    const Record info = DebugServer::Instance().info(context);
    ASSERT_NE(info.find("os"), nullptr);
    EXPECT_EQ(info.find("os")->asString(), kestrel::platform::SystemInfo::Current().osText);
    EXPECT_EQ(info.find("gpu")->asString(), "");
    EXPECT_EQ(info.find("target")->asString(), "desktop_app");
    EXPECT_EQ(info.find("build")->asString(), kestrel::BuildID::ID);
}

// All rounds share one extra-info store, so the order of the cases matters. The round with `pp`
// unset must come first, because set_item leaves its value in place for the rounds after it.
TEST_F(DebugServerTest, FeedbackSendsItsFieldsAndPpOnlyAsANumber) {
    if (IsSkipped())
        return;
    analytics->props->set("level", 42);
    analytics->props->set("cohort", "b");
    // A null `pp` means the item is never set; an empty `sent` means the request must not contain
    // the field at all.
    struct Case {
        const char* pp;
        std::optional<double> sent;
    };
    // Only a text that reads as a number is sent: "12.5" goes out as 12.5, while "x12" is left out
    // rather than sent as text or as zero.
    const Case cases[] = {
        {nullptr, std::nullopt}, {"", std::nullopt}, {"12.5", 12.5}, {"x12", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pp ? c.pp : "unset");
        if (c.pp)
            DebugExtraInfo::Instance().set_item("pp", c.pp);
        logBuffer.text = "feedback log";
        const Record args = argsAfter(
            DebugServer::Instance().sendFeedback("device:0011", "hello", "a@b.example", context));
        EXPECT_EQ(args.find("uid")->asString(), "device:0011");
        EXPECT_EQ(args.find("message")->asString(), "hello");
        EXPECT_EQ(args.find("email")->asString(), "a@b.example");
        // The properties are listed by name, not in the order they were set: `level` was set first
        // but `cohort` leads.
        EXPECT_EQ(args.find("analytics")->asString(), "cohort: b\nlevel: 42");
        // The info is built again after the call. Nothing it depends on has changed since, so it
        // must equal the text that was sent.
        EXPECT_EQ(args.find("info")->asString(),
                  DebugServer::TextForm(DebugServer::Instance().info(context)));
        EXPECT_EQ(debugtest::DecodedLog(args.find("log")), "feedback log");
        const Value* pp = args.find("pp");
        // Presence is compared first, and fatally, so that the value below is read only when both
        // sides have one.
        ASSERT_EQ(pp != nullptr, c.sent.has_value());
        if (pp) {
            EXPECT_EQ(pp->asNumber(), *c.sent);
        }
    }
}

// Two errors are joined by a blank line, so "app:one" and "lua:two" become "app:one\n\nlua:two".
// The field is sent even without a list.
TEST_F(DebugServerTest, ErrorsAreJoinedAndAnAbsentListSendsTheEmptyText) {
    if (IsSkipped())
        return;
    EXPECT_EQ(argsAfter(DebugServer::Instance().sendErrors(std::nullopt)).find("error")->asString(),
              "");
    const Record args = argsAfter(
        DebugServer::Instance().sendErrors(std::vector<std::string>{"app:one", "lua:two"}));
    EXPECT_EQ(args.find("error")->asString(), "app:one\n\nlua:two");
    // DecodedLog answers a marker text for a missing field, so this also shows that the log field
    // was sent.
    EXPECT_EQ(debugtest::DecodedLog(args.find("log")), "");
}

// Each upload sends the whole log as it is when the call is made; the scripts' callback gets
// the link, or (false, null) when the service refuses.
TEST_F(DebugServerTest, LogUploadsSendTheLogOfTheirMomentAndAnswerTheCallback) {
    if (IsSkipped())
        return;
    std::vector<std::string> answers;
    const auto callback = [&](bool success, const Value& result) {
        answers.push_back((success ? "true " : "false ") +
                          (result.isString() ? result.asString() : std::string("null")));
    };
    logBuffer.text = "one";
    SendLog::Instance().run(callback);
    // No frame has run since the first upload began, so that upload is still pending when the text
    // changes. It must carry the "one" it took when it was called.
    logBuffer.text = "one\ntwo";
    SendLog::Instance().run(callback);
    runUntil([&] { return answers.size() == 2; });
    // Switched only after both earlier uploads were answered; otherwise the server could refuse
    // those as well.
    refuse = true;
    SendLog::Instance().run(callback);
    runUntil([&] { return answers.size() == 3; });
    const auto calls = Calls(game());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].find("method")->asString(), "log");
    // The two batches travel side by side, so they may arrive in either order.
    std::vector<std::string> logs{debugtest::DecodedLog(ArgsOf(calls[0]).find("log")),
                                  debugtest::DecodedLog(ArgsOf(calls[1]).find("log"))};
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, (std::vector<std::string>{"one", "one\ntwo"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"true https://logs.example/1",
                                                 "true https://logs.example/1", "false null"}));
    // Three calls in three batches: uploads started back to back are not merged into one request.
    EXPECT_EQ(game().batches().size(), 3u);
}

TEST_F(DebugServerTest, WithoutAnAddressEveryCallRefusesNamingIt) {
    DebugServer::Instance().configure("");
    auto o = watch(DebugServer::Instance().sendLog());
    // One frame is enough, because the refusal is made locally and waits for no network.
    frame(0);
    ASSERT_TRUE(o->settled);
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value),
              "the debug service Debug:0.0.1 has no server address (call \"log\")");
}

}  // namespace
}  // namespace match3
