// The developer tools exist only in developer builds.
#if defined(GEMVALE_DEVELOPER)

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "lua/LuaTestSupport.h"
#include "platform/ProcessLauncher.h"
#include "shell/debug/RunLuaFile.h"
#include "shell/debug/RunResourceBuild.h"
#include "shell/debug/ScriptRunner.h"
#include "shell/debug/StreamProxy.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace kestrel {
namespace {

// Frames of the headless host, with real time passing for a process beside the test.
bool Settle(platform::HeadlessHost& host, const PromisePtr& promise) {
    // At most 1500 rounds, each with 2 ms of real sleep and 20 ms of host time, so a promise that
    // never settles fails the test after some seconds instead of hanging it. True means settled
    // either way; callers check the status for rejection.
    for (int i = 0; i < 1500 && promise->status() == Promise::StatusPending; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.tick(20);
        luatest::Drain();
    }
    return promise->status() != Promise::StatusPending;
}

// Keeps the order of logging and puts the level before the text, so one comparison covers level,
// text and order.
std::vector<std::string> Lines(const testing_support::LogCapture& log, const std::string& sender) {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
        if (l.sender == sender)
            out.push_back(l.level + " " + l.text);
    return out;
}

TEST(StreamProxy, PiecesAreHeldUntilANewlineAndThreeLinesOfAChunkAreOneMessage) {
    testing_support::LogCapture log;
    StreamProxy proxy(LogLevel::ERROR);
    // No newline has come yet, so both pieces are held and nothing is logged.
    proxy.onData("one pi");
    proxy.onData("ece");
    EXPECT_TRUE(Lines(log, "packager").empty());
    // The line end is split between two chunks and must still count as one: "one piece" is logged
    // without the carriage return, and "rest" is held.
    proxy.onData("\r");
    proxy.onData("\nrest");
    // The held "rest" joins the "a" to make "resta". The three complete lines go out as one
    // message joined by newlines, while "tail" waits for the close.
    proxy.onData("a\r\nb\r\nc\r\ntail");
    proxy.onClose();
    // A second close has nothing left to log and must not repeat the tail.
    proxy.onClose();
    EXPECT_EQ(Lines(log, "packager"),
              (std::vector<std::string>{"error one piece", "error resta\nb\nc", "error tail"}));
    ASSERT_FALSE(log.lines.empty());
    // The output is logged under a constant template instead of being used as the template itself.
    EXPECT_EQ(log.lines[0].tmpl, "$(m)");
}

TEST(RunResourceBuildCommand, TheInterpreterIsPython3UnlessEnvNamesAProgramOrAnAbsolutePath) {
    // These arguments follow the interpreter in the accepted cases, and a project path with or
    // without its final slash gives the same script path.
    const std::vector<std::string> tail{"/p/build/client.py", "adl", "--resources", "--package"};
    auto command = [&](const std::string& first) {
        std::vector<std::string> argv{first};
        argv.insert(argv.end(), tail.begin(), tail.end());
        return argv;
    };
    EXPECT_EQ(RunResourceBuild::Command("/p", "{}"), command("python3"));
    EXPECT_EQ(RunResourceBuild::Command("/p/", R"({"PYTHON_BIN":"python3.11"})"),
              command("python3.11"));
    EXPECT_EQ(RunResourceBuild::Command("/p", R"({"PYTHON_BIN":"/opt/py/bin/python"})"),
              command("/opt/py/bin/python"));
    struct Case {
        const char* env;
        const char* error;
    };
    // A relative path is refused with its value in the message, a number without it, and a file
    // that isn't an object by its path alone. A null error marks a value that must be accepted.
    const Case refused[] = {
        {R"({"PYTHON_BIN":"bin/python"})",
         "PYTHON_BIN of /p/config/env.json must be a program name or an absolute path, not "
         "bin/python"},
        {R"({"PYTHON_BIN":"python; rm -rf /"})", nullptr},
        {R"({"PYTHON_BIN":7})",
         "PYTHON_BIN of /p/config/env.json must be a program name or an absolute path"},
        {"[1]", "/p/config/env.json is not a JSON object"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.env);
        if (!c.error) {
            // A name with shell syntax is one program name, never a command line.
            EXPECT_EQ(RunResourceBuild::Command("/p", c.env)[0], "python; rm -rf /");
            continue;
        }
        try {
            RunResourceBuild::Command("/p", c.env);
            // Reached only if Command returns; without this line a wrongly accepted value would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

class DeveloperToolsTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testsupport::MakeTempFolder("gemvale-devtools"); }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        // Async is a singleton, so work left over here would otherwise run in the next test.
        Async::Instance().resetForTesting();
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the path is returned.
        std::ofstream(path) << text;
        return path.string();
    }

    platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::filesystem::path folder;
};

TEST_F(DeveloperToolsTest, ALuaFileWithASyntaxErrorRejectsAndARunTimeErrorIsLoggedAndResolves) {
    LuaContext lua("test");
    lua.openLibs();
    const std::string broken = write("broken.lua", "x = = 1");
    // The assignment comes before the error, so the value of ran shows later that the file did run
    // up to it.
    const std::string failing = write("failing.lua", "ran = true error('at run time')");
    const std::string good = write("good.lua", "good = 7");

    RunLuaFile syntax(lua, broken);
    ASSERT_TRUE(Settle(host, syntax.getPromise()));
    ASSERT_EQ(syntax.getPromise()->status(), Promise::StatusRejected);
    const LuaError* error = syntax.getPromise()->result().errorAs<LuaError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), LuaError::Syntax);

    RunLuaFile runtime(lua, failing);
    ASSERT_TRUE(Settle(host, runtime.getPromise()));
    // A file that compiles but fails while running still fulfils its promise with true; the
    // failure is seen in the log alone. The check below compares just the start of the message, so
    // text after it doesn't matter.
    EXPECT_EQ(runtime.getPromise()->status(), Promise::StatusFulfilled);
    EXPECT_EQ(runtime.getPromise()->result(), Value(true));
    EXPECT_EQ(luatest::Eval(lua, "return ran"), Value(true));
    const auto errors = log.at("error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(
        errors.back().text.rfind("Lua error in patch file:\n" + failing + ":1: at run time", 0), 0u)
        << errors.back().text;

    // Both are started before either is waited for, so a missing file must not disturb a good one.
    RunLuaFile fine(lua, good);
    RunLuaFile missing(lua, (folder / "missing.lua").string());
    ASSERT_TRUE(Settle(host, fine.getPromise()));
    ASSERT_TRUE(Settle(host, missing.getPromise()));
    EXPECT_EQ(luatest::Eval(lua, "return good"), Value(7));
    EXPECT_EQ(missing.getPromise()->status(), Promise::StatusRejected);
    // None of the four runs may leave a value on the Lua stack.
    EXPECT_EQ(lua.getTop(), 0);
    lua.disposeContext();
}

TEST_F(DeveloperToolsTest, AStartedProgramReadsAnEndOfInputAndItsStreamsArriveApart) {
    std::string out, err;
    std::vector<std::string> order;
    int status = -1;
    platform::ProcessEvents events;
    events.onOutput = [&](const std::string& chunk) { out += chunk; };
    events.onError = [&](const std::string& chunk) { err += chunk; };
    events.onClose = [&](bool error) { order.push_back(error ? "close err" : "close out"); };
    events.onExit = [&](int code) {
        order.push_back("exit");
        status = code;
    };
    // The cat returns only at the end of its input, so if the program's input stayed open the
    // echoes would never run and status would stay -1 until the loop gave up.
    auto process = platform::ProcessLauncher::Start(
        {"sh", "-c", "cat; echo 'to out'; echo 'to err' >&2; exit 4"}, std::move(events));
    EXPECT_FALSE(process->exited());
    for (int i = 0; i < 1500 && status < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.tick(20);
    }
    EXPECT_TRUE(process->exited());
    EXPECT_EQ(status, 4);
    EXPECT_EQ(out, "to out\n");
    EXPECT_EQ(err, "to err\n");
    // The exit comes after both streams have closed, so a handler of it can rely on having the
    // whole output.
    EXPECT_EQ(order, (std::vector<std::string>{"close out", "close err", "exit"}));
}

TEST_F(DeveloperToolsTest, TheScriptRunnerTracesTheOutputAndRejectsWithTheExitStatus) {
    PromisePtr failed = ScriptRunner::Run({"sh", "-c", "echo built; exit 3"});
    ASSERT_TRUE(Settle(host, failed));
    EXPECT_EQ(failed->status(), Promise::StatusRejected);
    // The promise is rejected with the exit status itself as a number, not with an error object.
    EXPECT_EQ(failed->result(), Value(3));
    EXPECT_EQ(Lines(log, "run"), (std::vector<std::string>{"trace > built\n"}));

    PromisePtr passed = ScriptRunner::Run({"true"});
    ASSERT_TRUE(Settle(host, passed));
    EXPECT_EQ(passed->result(), Value(true));

    // A program that can't be started has no exit status, so the rejection carries a text instead.
    PromisePtr missing = ScriptRunner::Run({(folder / "no-such-program").string()});
    ASSERT_TRUE(Settle(host, missing));
    EXPECT_EQ(missing->status(), Promise::StatusRejected);
    EXPECT_NE(missing->result().asString().find("cannot start"), std::string::npos);
}

}  // namespace
}  // namespace kestrel

#endif
