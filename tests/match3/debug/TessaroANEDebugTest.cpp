/*
 * Drives the wrapper around the native debug extension with a recording fake and checks both
 * directions: the calls the fake receives and the log lines the wrapper writes. Initialize gives
 * the fake a logger and a ready callback, which the test then invokes by hand in the native side's
 * place. The wrapper is a process-wide instance that is null until Initialize, so the test resets
 * it at both ends.
 */
#include "match3/debug/TessaroANEDebug.h"

#include <gtest/gtest.h>

#include <memory>

#include "ane/IDebug.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// The extension's debug context, recording: every call is noted; the test plays the native
// side through the logger and the ready callback it was given.
class RecordingDebug : public kestrel::IDebug {
public:
    // Only stores the callbacks and calls neither, so the test decides when the native side
    // speaks. Both are empty until this has run.
    void initialize(Logger fn, bool developerMode, const std::string& hash,
                    std::function<void()> ready) override {
        calls.push_back(std::string("initialize ") + (developerMode ? "developer " : "release ") +
                        hash);
        logger = std::move(fn);
        onReady = std::move(ready);
    }
    void updateUserInfo(const std::string& uid, const std::string& name,
                        const std::string& email) override {
        // The quotes make empty arguments visible: a user with only a uid is noted as "user 'u-17'
        // '' ''".
        calls.push_back("user '" + uid + "' '" + name + "' '" + email + "'");
    }
    void crash() override { calls.push_back("crash"); }
    std::string getLog() override { return ""; }
    void nativeLog(const std::string& message) override { calls.push_back("log " + message); }

    Logger logger;
    std::function<void()> onReady;
    // Kept in order of arrival and compared as a whole, so an extra or reordered call fails the
    // test.
    std::vector<std::string> calls;
};

TEST(TessaroANEDebugTest, StartsTheNativeServiceAndTellsItWhoPlays) {
    TessaroANEDebug::ResetForTesting();
    EXPECT_EQ(TessaroANEDebug::Instance(), nullptr);
    testing_support::LogCapture log;
    auto native = std::make_shared<RecordingDebug>();
    TessaroANEDebug::Initialize(native, "0123456789ABCDEF0123456789ABCDEF");
    ASSERT_NE(TessaroANEDebug::Instance(), nullptr);
    // The text looks like a log template placeholder on purpose: native text must reach the log
    // unchanged, not be expanded.
    native->logger("crashlytics up $(not a placeholder)");
    native->onReady();
    TessaroANEDebug::Instance()->updateUserInfo("u-17");
    EXPECT_EQ(native->calls,
              (std::vector<std::string>{"initialize release 0123456789ABCDEF0123456789ABCDEF",
                                        "user 'u-17' '' ''"}));
    // Fatal, because the lines are indexed below: one for the native message and one for the ready
    // callback.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, "trace");
    EXPECT_EQ(log.lines[0].sender, "debug");
    EXPECT_EQ(log.lines[0].text, "Debug ANE: crashlytics up $(not a placeholder)");
    EXPECT_EQ(log.lines[1].level, "info");
    EXPECT_EQ(log.lines[1].text, "Debug ANE initialized");
    TessaroANEDebug::ResetForTesting();
}

}  // namespace
}  // namespace match3
