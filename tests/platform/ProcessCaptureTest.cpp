// Capturing a program's standard output through the process launcher: the program gets its
// arguments as they are (no shell), the output is kept up to its bound and the rest dropped
// while the program still runs to its end.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "error/Error.h"
#include "platform/ProcessLauncher.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel::platform {
namespace {

#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)

// Frames of the headless host with real time passing for the program beside the test.
std::optional<CapturedOutput> CaptureOf(const std::vector<std::string>& argv, size_t cap) {
    HeadlessHost host;
    std::optional<CapturedOutput> result;
    ProcessLauncher::Capture(argv, cap, [&](const CapturedOutput& c) { result = c; });
    for (int i = 0; i < 1500 && !result; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.tick(20);
    }
    return result;
}

TEST(ProcessCapture, OutputStatusAndTheBound) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        size_t cap;
        int status;
        std::string output;
        bool truncated;
    } const cases[] = {
        {"echo", {"/bin/echo", "a  b", "$HOME"}, 100, 0, "a  b $HOME\n", false},
        {"printf without a shell",
         {"printf", "%s|%s", "x; exit 3", "*"},
         100,
         0,
         "x; exit 3|*",
         false},
        {"exactly the bound", {"printf", "hello"}, 5, 0, "hello", false},
        {"one past the bound", {"printf", "hello"}, 4, 0, "hell", true},
        {"standard error is dropped",
         {"sh", "-c", "echo out; echo err >&2; exit 4"},
         100,
         4,
         "out\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CapturedOutput> got = CaptureOf(c.argv, c.cap);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(got->output, c.output);
        EXPECT_EQ(got->truncated, c.truncated);
    }
}

// Far more than a pipe holds: the program is never stalled on a full pipe, and only the bound
// is kept.
TEST(ProcessCapture, ALargeOutputIsCappedAndTheProgramEnds) {
    const std::optional<CapturedOutput> got =
        CaptureOf({"sh", "-c", "head -c 1000000 /dev/zero | tr '\\0' x; exit 3"}, 1000);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 3);
    EXPECT_EQ(got->output, std::string(1000, 'x'));
    EXPECT_TRUE(got->truncated);
}

TEST(ProcessCapture, AProgramThatCannotStartRaises) {
    HeadlessHost host;
    EXPECT_THROW(ProcessLauncher::Capture({"/nonexistent/program"}, 10, nullptr), Error);
    EXPECT_THROW(ProcessLauncher::Capture({}, 10, nullptr), Error);
}

#else

TEST(ProcessCapture, ReleaseBuildsRefuse) {
    try {
        ProcessLauncher::Capture({"printf", "x"}, 10, nullptr);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "running 'printf': process launching exists only in developer builds");
    }
}

#endif

}  // namespace
}  // namespace kestrel::platform
