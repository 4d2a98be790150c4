/*
 * Checks how the application ties its parts together: start-up, the work of one frame, the
 * reporting of uncaught errors and the choice of log storage. The frame tests share a fixture that
 * resets the process state, initializes the application and makes it the host's frame handler. The
 * log tests use a second fixture that points the storage folder at a temporary directory and takes
 * the process-wide log down again afterwards.
 */
#include "app/KestrelApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "async/Async.h"
#include "async/GreenThread.h"
#include "async/IRunnable.h"
#include "log/Logger.h"
#include "log/UncaughtErrorHandler.h"
#include "platform/StorageFolder.h"
#include "promise/PromiseTestFixture.h"
#include "support/TempFolder.h"

using kestrel::Async;
using kestrel::KestrelApplication;
using kestrel::Log;
using kestrel::Promise;
using kestrel::Value;

namespace {

// The promise fixture's host, with the application's own per-frame work in place of the
// fixture's.
class KestrelApplicationTest : public promise_testing::PromiseTest {
protected:
    KestrelApplicationTest() {
        // The reset comes first because the tests count registrations in the process-wide Async
        // instance and need a known starting point.
        ResetProcessState();
        app.initialize();
        host.setFrameHandler([this] { app.onFrame(); });
    }

    KestrelApplication app;
    std::string trace;
};

// A green-thread body that runs one step, given as a function.
class StepRunnable : public kestrel::IRunnable {
public:
    explicit StepRunnable(std::function<int()> step) : step_(std::move(step)) {}
    int run() override { return step_(); }

private:
    std::function<int()> step_;
};

TEST_F(KestrelApplicationTest, InitializeRegistersPromiseProcessingFirst) {
    EXPECT_EQ(Async::Instance().permanentCount(), 1u);
    // The comma operator appends to the trace and then returns false. The count of 2 at the end
    // shows that this result leaves the callback registered.
    Async::Instance().registerPermanent([&] { return trace += "later,", false; });
    Promise::Resolve(1)->then([&](const Value&) { return trace += "promise,", Value(); });
    Async::Instance().process();
    // Only the beginning is compared: the promise handler has to run before a callback registered
    // after initialize, whatever follows.
    EXPECT_TRUE(trace.starts_with("promise,later,")) << trace;
    try {
        app.initialize();
        FAIL() << "expected an error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(), "already initialized");
    }
    EXPECT_EQ(Async::Instance().permanentCount(), 2u);
}

TEST_F(KestrelApplicationTest, FrameRunsGreenThreadsThenTheQueue) {
    kestrel::GreenThread::Start(
        std::make_shared<StepRunnable>([&] { return trace += "thread,", 0; }));
    Async::Instance().register_once([&] { trace += "queue,"; });
    frame();
    EXPECT_EQ(trace, "thread,queue,");
}

TEST_F(KestrelApplicationTest, ErrorsOfAFrameAreLoggedAndTheFrameGoesOn) {
    // The return type must be written out, because a lambda that only throws is deduced as void
    // and does not convert to a function returning int.
    kestrel::GreenThread::Start(
        std::make_shared<StepRunnable>([]() -> int { throw kestrel::Error("thread failed"); }));
    Async::Instance().register_once([] { throw std::runtime_error("queue failed"); });
    // Queued behind the failing callback and checked only after a second frame, so the test does
    // not fix in which of the two frames it runs.
    Async::Instance().register_once([&] { trace += "next"; });
    frame();
    EXPECT_EQ(uncaught(), (std::vector<std::string>{"Uncaught error: Error: thread failed\n",
                                                    "Uncaught error: Error: queue failed\n"}));
    frame();
    EXPECT_EQ(trace, "next");
}

TEST_F(KestrelApplicationTest, UncaughtErrorHandlerLogsTheFormattedError) {
    struct Case {
        Value error;
        std::string text;
    };
    // A plain value is logged as it is, while an error value gets its type name in front and a
    // newline at the end.
    for (const Case& c :
         {Case{Value("plain text"), "Uncaught error: plain text"},
          Case{Value::error(kestrel::TypeError("bad")), "Uncaught error: TypeError: bad\n"}}) {
        log.lines.clear();
        kestrel::UncaughtErrorHandler::handle(c.error);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, "error");
        EXPECT_EQ(log.lines[0].sender, "app");
        EXPECT_EQ(log.lines[0].tmpl, "Uncaught error: $(error)");
        EXPECT_EQ(log.lines[0].text, c.text);
    }
}

class ConfigureLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = kestrel::testsupport::MakeTempFolder("gemvale-app-log");
        previous_ = kestrel::platform::StorageFolder::set(folder_);
    }
    void TearDown() override {
        // The log goes first, while its folder still exists. The tests have already called
        // RemoveLog themselves, so a repeated call must do no harm.
        KestrelApplication::RemoveLog();
        kestrel::platform::StorageFolder::set(previous_);
        std::filesystem::remove_all(folder_);
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    std::filesystem::path folder_, previous_;
};

TEST_F(ConfigureLogTest, InstallsTheMemoryOrFileLogAsTheLogBuffer) {
    for (bool web : {true, false}) {
        SCOPED_TRACE(web);
        kestrel::KestrelConfig config;
        config.developer = false;
        KestrelApplication::ConfigureLog(config, web);
        config.developer = true;
        KestrelApplication::ConfigureLog(config, web);  // replaces the first set
        ASSERT_NE(Log.getLogBuffer(), nullptr);
        Log.info("app", "configured $(mode)",
                 Value(kestrel::Record{{"mode", Value(web ? "web" : "app")}}));
        std::string collected = Log.getLogBuffer()->getCollectedLog().toString();
        EXPECT_EQ(count(collected, web ? "configured web" : "configured app"), 1u);
        // Only the variant outside the web writes this file. The web pass runs first, so the
        // folder holds no file of the other pass when its absence is checked.
        EXPECT_EQ(std::filesystem::exists(folder_ / "logfile"), !web);
        KestrelApplication::RemoveLog();
        EXPECT_EQ(Log.getLogBuffer(), nullptr);
    }
}

TEST_F(ConfigureLogTest, TheLogKeepsNoMoreThanItsConfiguredBufferSize) {
    for (bool web : {true, false}) {
        SCOPED_TRACE(web);
        kestrel::KestrelConfig config;
        config.developer = false;
        config.logBufferSize = 256;
        KestrelApplication::ConfigureLog(config, web);
        // Each message has at least 25 characters, so the 100 of them come to more than 2500, well
        // past the 1008 allowed below. The test can pass only if old lines are dropped.
        for (int i = 0; i < 100; ++i)
            Log.info("app", "line $(i) of the buffer test",
                     Value(kestrel::Record{{"i", Value(i)}}));
        const std::string collected = Log.getLogBuffer()->getCollectedLog().toString();
        EXPECT_EQ(count(collected, "line 99 of"), 1u);
        EXPECT_EQ(count(collected, "line 0 of"), 0u);
        // Three rotations of at most the buffer size and the line that passed it.
        EXPECT_LT(collected.size(), 3u * (256u + 80u));
        KestrelApplication::RemoveLog();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
}

}  // namespace
