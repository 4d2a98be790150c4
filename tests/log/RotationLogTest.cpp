/*
 * Tests the line format of the log and three sinks that write it: rotating files, rotating memory
 * buffers and stderr. Both rotating logs append a line first and retire the current store once it
 * has reached the limit, so a line is not split between stores. Collecting joins the retained
 * stores from oldest to newest. HeadlessHost supplies a fixed date, which makes byte counts
 * predictable, and is set up before lines are formed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "log/LogLine.h"
#include "log/Logger.h"
#include "log/RotationFileLog.h"
#include "log/RotationInMemLog.h"
#include "log/TraceLog.h"
#include "platform/StorageFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kestrel::LogLevel;
using kestrel::Record;
using kestrel::RotationFileLog;
using kestrel::RotationInMemLog;
using kestrel::Value;

namespace {

constexpr const char* kDate = "Thu Jan 1 00:00:00 GMT+0000 1970";  // HeadlessHost's date text
// 60 bytes with the line feed: the date (32), " Info: app:" (11) and 16 more.
std::string line60(int n) {
    // Gives 60 bytes for one digit only; 10 would make 61.
    return std::string(kDate) + " Info: app:line-" + std::to_string(n) + "-padding..";
}
const std::string kStartup = std::string("====STARTUP (") + kDate + ")====";

std::string collected(kestrel::ILogBuffer& log) {
    return log.getCollectedLog().toString();
}

TEST(LogLineTest, FormsDatePrefixSenderAndMessage) {
    kestrel::platform::HeadlessHost host;
    struct Case {
        const LogLevel* level;
        const char* sender;
        const char* tmpl;
        Value data;
        std::string expected;
    };
    // The name in the line can differ from the level's own: critical prints as Fatal. Fields left
    // over after filling go to an extra list, and a line feed in the template is kept.
    const Case cases[] = {
        {&LogLevel::INFO, "app", "PreInit", Value(), std::string(kDate) + " Info: app:PreInit"},
        {&LogLevel::CRITICAL, "lua", "boom", Value(), std::string(kDate) + " Fatal: lua:boom"},
        {&LogLevel::TRACE, "a", "t", Value(), std::string(kDate) + " Trace: a:t"},
        {&LogLevel::DEBUG, "a", "d", Value(), std::string(kDate) + " Debug: a:d"},
        {&LogLevel::WARNING, "a", "w", Value(), std::string(kDate) + " Warning: a:w"},
        {&LogLevel::ERROR, "save", "slot $(n)\nnext", Record{{"n", 2}, {"x", "y"}},
         std::string(kDate) + " Error: save:slot 2\nnext extra: x=y"},
    };
    for (const Case& c : cases) {
        std::string line;
        kestrel::LogLine::AppendTo(line, *c.level, c.sender, c.tmpl, c.data);
        EXPECT_EQ(line, c.expected);
    }
    // The startup line reads the date at the time of the call, not when the host was made.
    host.date().set("Sat Dec 26 04:22:16 GMT+0100 2026");
    EXPECT_EQ(kestrel::LogLine::Startup(), "====STARTUP (Sat Dec 26 04:22:16 GMT+0100 2026)====");
}

class RotationFileLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = kestrel::testsupport::MakeTempFolder("gemvale-log");
        // set returns the folder used so far, which TearDown restores before deleting this one. It
        // must come before a log is built, since the log writes its startup line there at once.
        previous_ = kestrel::platform::StorageFolder::set(folder_);
    }
    void TearDown() override {
        kestrel::platform::StorageFolder::set(previous_);
        fs::remove_all(folder_);
    }
    // A missing file gives an empty string too; exists tells the two apart.
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& content) const {
        fs::create_directories(folder_);
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    bool exists(const std::string& name) const { return fs::exists(folder_ / name); }
    void info(RotationFileLog& log, int n) {
        log.log(LogLevel::INFO, "app", "line-" + std::to_string(n) + "-padding..", Value());
    }

    kestrel::platform::HeadlessHost host_;
    fs::path folder_;
    fs::path previous_;
};

TEST_F(RotationFileLogTest, FirstStartWritesOnlyTheStartupLine) {
    RotationFileLog log(1048576, 3);
    EXPECT_EQ(read("logfile"), kStartup + "\n");
    EXPECT_FALSE(exists("logfile.1"));
}

TEST_F(RotationFileLogTest, RotatesAtTheLimitAndCollectsOldestFirst) {
    ASSERT_EQ(line60(1).size() + 1, 60u);
    RotationFileLog log(100, 3);  // the startup line takes 51 bytes
    info(log, 1);                 // 111 bytes: rotated
    EXPECT_EQ(read("logfile.1"), kStartup + "\n" + line60(1) + "\n");
    EXPECT_EQ(read("logfile"), "");
    info(log, 2);
    info(log, 3);  // the second 60-byte line reaches 120: rotated again
    // One 60-byte line stays below 100; two make 120. The older file has moved on to logfile.2.
    EXPECT_EQ(read("logfile.1").size(), 120u);
    EXPECT_EQ(read("logfile.2"), kStartup + "\n" + line60(1) + "\n");

    const std::string all =
        kStartup + "\n" + line60(1) + "\n" + line60(2) + "\n" + line60(3) + "\n";
    EXPECT_EQ(collected(log), all);
    info(log, 4);  // the log is open again after collecting
    EXPECT_EQ(read("logfile"), line60(4) + "\n");
    EXPECT_EQ(collected(log), all + line60(4) + "\n");
}

TEST_F(RotationFileLogTest, OversizedLogfileIsRotatedAtStartup) {
    write("logfile", std::string(150, 'o'));
    write("logfile.1", "one");
    write("logfile.2", "two");
    write("logfile.3", "three");
    // 150 bytes are over the limit, so the files shift before the startup line is written: 2 to 3,
    // 1 to 2, logfile to 1. Three old files are kept, so the former logfile.3 is dropped.
    RotationFileLog log(100, 3);
    EXPECT_EQ(read("logfile"), kStartup + "\n");
    EXPECT_EQ(read("logfile.1"), std::string(150, 'o'));
    EXPECT_EQ(read("logfile.2"), "one");
    EXPECT_EQ(read("logfile.3"), "two");
    EXPECT_EQ(collected(log),
              "two"
              "one" +
                  std::string(150, 'o') + kStartup + "\n");
}

TEST_F(RotationFileLogTest, SmallLogfileOfThePreviousRunIsContinued) {
    write("logfile", "previous\n");
    // 9 bytes lie far below 1000, so the new run appends to the old file.
    RotationFileLog log(1000, 3);
    log.log(LogLevel::CRITICAL, "app", "PreInit", Value());
    EXPECT_EQ(read("logfile"), "previous\n" + kStartup + "\n" + kDate + " Fatal: app:PreInit\n");
    EXPECT_FALSE(exists("logfile.1"));
}

TEST_F(RotationFileLogTest, UnusableFolderNeverRaises) {
    write("blocker", "a file where the folder should be");
    // A plain file stands at the folder's path, so no logfile can be created inside it.
    kestrel::platform::StorageFolder::set(folder_ / "blocker");
    RotationFileLog log(100, 3);
    for (int i = 0; i < 5; ++i)
        info(log, i);
    EXPECT_EQ(collected(log), "");
}

TEST(RotationInMemLogTest, RetiresWholeBuffersOldestFirst) {
    kestrel::platform::HeadlessHost host;
    RotationInMemLog log(100, 3);
    std::string expected;
    auto add = [&](int n) {
        log.log(LogLevel::INFO, "app", "line-" + std::to_string(n) + "-padding..", Value());
    };
    for (int n = 1; n <= 5; ++n)
        add(n);
    for (int n = 1; n <= 5; ++n)
        expected += line60(n) + "\n";
    EXPECT_EQ(collected(log), expected);  // two retirements so far: nothing dropped
    add(6);                               // third retirement drops lines 1 and 2
    expected.clear();
    for (int n = 3; n <= 6; ++n)
        expected += line60(n) + "\n";
    EXPECT_EQ(collected(log), expected);
    add(7);
    EXPECT_EQ(collected(log), expected + line60(7) + "\n");
}

TEST(TraceLogTest, PrintsOnlyInDeveloperBuilds) {
    kestrel::platform::HeadlessHost host;
    kestrel::TraceLog trace;
    // Accepted in either build; only the printing depends on GEMVALE_DEVELOPER.
    EXPECT_TRUE(trace.willAccept(LogLevel::TRACE));
    ::testing::internal::CaptureStderr();
    trace.log(LogLevel::INFO, "app", "PreInit", Value());
    const std::string printed = ::testing::internal::GetCapturedStderr();
#ifdef GEMVALE_DEVELOPER
    EXPECT_EQ(printed, std::string(kDate) + " Info: app:PreInit\n");
#else
    EXPECT_EQ(printed, "");
#endif
}

}  // namespace
