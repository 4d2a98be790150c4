/*
 * Checks what the session's debug host does after an uncaught error, and under which uid feedback
 * is sent. In the first fixture a test embeds a page or a desktop application, installs the host
 * with a stop callback, logs an error and runs a few frames; the crash handler then leads to a
 * page reload or to the stop callback. The second fixture needs a fake server instead, to look at
 * a feedback request. Both swap the process-wide local records for in-memory ones and must put the
 * previous store back.
 */
#include "match3/debug/host/SessionDebugHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "DebugTestSupport.h"
#include "analytics/Analytics.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "match3/app/GemvaleContext.h"
#include "match3/debug/CrashHandler.h"
#include "match3/debug/DebugServer.h"
#include "match3/debug/host/Feedback.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/service/HostSession.h"
#include "match3/service/save/DeviceID.h"
#include "net/HttpTestSupport.h"
#include "support/FakePage.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::platform::SystemInfo;
using Lines = std::vector<std::string>;

// The two systems differ only in the first field, and that is what makes Platform::Detect tell a
// page from an application.
const SystemInfo WebPage{"PlugIn", "Linux 6.1", "1.0", 96};
const SystemInfo LinuxDesktop{"Desktop", "Linux 6.1", "1.0", 96};

// The save's pre-exit work: it writes the save into the local records before it returns.
class LocalSave : public kestrel::IPreExitCallback {
public:
    explicit LocalSave(kestrel::testsupport::MemoryRecords& records) : records_(records) {}
    bool onApplicationPreExit() override {
        // The exit test looks this record up under the key "save@/".
        records_.write("save", "/", {{"slot", "{}"}});
        return true;
    }

private:
    kestrel::testsupport::MemoryRecords& records_;
};

// Over the host session as a page or an application embeds it, with the crash handler on the
// log and no debug service address (every report fails to go out at once).
class SessionDebugHostTest : public promise_testing::PromiseTest {
protected:
    SessionDebugHostTest() {
        // The process-wide flags keep the store they were made on (see CrashHandlerTest).
        kestrel::DeveloperData::Instance();
        // The previous store is kept so that the destructor can restore it before `records` is
        // destroyed.
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        kestrel::Analytics::Install(std::make_shared<testing_support::RecordingAnalytics>());
        CrashHandler::Instance().resetForTesting();
    }
    // The body runs before the members are destroyed, so the globals let go of `page` and
    // `records` while both still exist.
    ~SessionDebugHostTest() override {
        CrashHandler::Instance().resetForTesting();
        DebugHost::Install(nullptr);
        // Embedding again without a bridge keeps the session from being left with this fixture's
        // page.
        embed(LinuxDesktop, nullptr);
        kestrel::Analytics::Install(nullptr);
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

    // A null bridge stands for an application, which has no page to talk to. The developer flags
    // are read from the in-memory records, not from those of the machine running the test.
    void embed(const SystemInfo& system, kestrel::platform::PageBridge* bridge) {
        const kestrel::Platform platform = kestrel::Platform::Detect(system);
        const kestrel::DeveloperData flags(records);
        HostSession::Embed({}, {platform, bridge, flags, "googleplay"});
    }
    // Call this after embed and before logging the error under test. `stop` reports whether the
    // host could stop itself; on false the game goes on.
    void start(SessionDebugHost::StopHost stop) {
        DebugHost::Install(std::make_shared<SessionDebugHost>(std::move(stop)));
        CrashHandler::Instance().install();
    }

    testing::CurrentThemeGuard themes;
    kestrel::testsupport::MemoryRecords records;
    testing_support::FakePage page;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
};

// The page path does not depend on the stop callback, which answers false here. The page must
// instead get a single reload call with the argument "error".
TEST_F(SessionDebugHostTest, APageIsAskedToReloadWithTheReasonError) {
    // The replies are prepared before the session is embedded, so the page can answer from its
    // first call on.
    page.answer("reload", "null");
    page.answer("analytics_send", "null");
    page.answer("get_extra_info", "{\"browser\":\"x\"}");
    embed(WebPage, &page);
    start([] { return false; });
    kestrel::Log.error("app", "Uncaught error: boom");
    // A second error while the first is being handled must not ask for another reload; the list
    // compared below has just one entry.
    kestrel::Log.error("app", "and again");
    // The handling is spread over frames, so a few are run before the result is read.
    for (int i = 0; i < 5; ++i)
        frame(0);
    EXPECT_EQ(page.argsOf("reload"), Lines{"[\"error\"]"});
    // The page's entries replace the system's.
    kestrel::ApplicationContext context;
    const Record info = DebugServer::Instance().info(context);
    EXPECT_EQ(info.find("browser")->asString(), "x");
    // The page's reply held only `browser`, so the system's `os` must be missing, not merged in.
    EXPECT_EQ(info.find("os"), nullptr);
    EXPECT_EQ(info.find("target")->asString(), "web");
    EXPECT_EQ(info.find("embed")->asString(), "external");
}

TEST_F(SessionDebugHostTest, AnApplicationExitsOnlyAfterTheSaveWasWrittenLocally) {
    embed(LinuxDesktop, nullptr);
    LocalSave save(records);
    // The application keeps a pointer to this local object, so it has to be removed again before
    // the test returns.
    kestrel::Application::Instance().addPreExitCallback(&save);
    Lines order;
    // The records are inspected at the very moment of the stop, which is what proves the order.
    // The single entry expected later also shows that the stop ran once.
    start([&] {
        order.push_back(records.records.count("save@/") ? "stop after the local save"
                                                        : "stop before the local save");
        return true;
    });
    kestrel::Log.error("app", "Uncaught error: boom");
    for (int i = 0; i < 5; ++i)
        frame(0);
    EXPECT_EQ(order, Lines{"stop after the local save"});
    kestrel::Application::Instance().removePreExitCallback(&save);
}

TEST_F(SessionDebugHostTest, AHostThatCannotStopItselfSaysSoAndTheGameGoesOn) {
    embed(LinuxDesktop, nullptr);
    // Created before the handler is installed and the error logged, so that the lines from both
    // are captured.
    testing_support::LogCapture log;
    start([] { return false; });
    kestrel::Log.error("app", "Uncaught error: boom");
    for (int i = 0; i < 5; ++i)
        frame(0);
    // The message must be the last line, so nothing more may be logged in the remaining frames.
    EXPECT_EQ(log.lines.back().text,
              "This host cannot stop itself (no orderly exit is built for it); the game goes on");
}

// Creates no file system; the feedback tests need a context only to ask for the sender.
struct NoFiles : IGemvaleContextOwner {
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override { return nullptr; }
};

// Before any account exists the sender is the device.
TEST_F(SessionDebugHostTest, FeedbackWithoutAnAccountComesFromTheDevice) {
    DeviceID::ResetForTesting();
    NoFiles owner;
    GemvaleContext context(owner);
    const std::string uid = Feedback::SenderUid(context);
    // The uid is "device:" followed by exactly sixteen lowercase hexadecimal digits, as in
    // "device:0123456789abcdef".
    EXPECT_TRUE(std::regex_match(uid, std::regex("device:[0-9a-f]{16}"))) << uid;
    EXPECT_EQ(uid, "device:" + DeviceID::Instance().getDeviceID());
    DeviceID::ResetForTesting();
}

class FeedbackTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        // Reset only after the in-memory store is installed, so that the id of an earlier test is
        // not carried into this one.
        DeviceID::ResetForTesting();
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server_ = std::make_unique<testing_support::FakeGameServer>();
        debugtest::ServeDebug(*server_, refuse);
        DebugServer::Instance().configure(server_->url("/api/debug"));
    }
    void TearDown() override {
        DebugServer::Instance().configure("");
        DeviceID::ResetForTesting();
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

    kestrel::testsupport::MemoryRecords records;
    // The server's handler refers to this flag, so it is declared before `server_` and outlives
    // it.
    std::atomic<bool> refuse{false};
    std::unique_ptr<testing_support::FakeGameServer> server_;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
};

TEST_F(FeedbackTest, FeedbackGoesOutUnderTheDevicesUid) {
    if (IsSkipped())
        return;
    NoFiles owner;
    GemvaleContext context(owner);
    auto o = watch(Feedback::Instance().sendFeedback(context, "too hard", "p@example.org"));
    runUntil([&] { return o->settled; });
    EXPECT_TRUE(o->success);
    const auto calls = debugtest::Calls(*server_);
    // Fatal, because the checks below index the first call. It also shows that one feedback makes
    // one request.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].find("method")->asString(), "feedback");
    const Record& args = debugtest::ArgsOf(calls[0]);
    EXPECT_EQ(args.find("uid")->asString(), "device:" + DeviceID::Instance().getDeviceID());
    EXPECT_EQ(args.find("message")->asString(), "too hard");
}

}  // namespace
}  // namespace match3
