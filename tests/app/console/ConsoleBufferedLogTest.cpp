/*
 * Checks, in developer builds only, how console log lines become markup and how a fixed number of
 * them is kept. Format turns a level, a sender, a template and its data into one line without
 * storing it; log() and addPlainText() store lines, which at() reads back with the newest at
 * position 0. The last test goes through a Console, because the callback it checks is given to the
 * Console's constructor.
 */
#if defined(GEMVALE_DEVELOPER)

#include "app/console/ConsoleBufferedLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/console/Console.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

// Empty fields between tabs are kept, but std::getline yields nothing after a final tab, so
// "a\t\tb" gives three fields and "a\t" gives one.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// The markup of each case of tests/tools/console_markup_golden.py.
TEST(ConsoleBufferedLogTest, LinesMatchTheIndependentMarkup) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/console/markup.txt");
    ASSERT_TRUE(in) << "tests/data/console/markup.txt";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line);
        ASSERT_EQ(f.size(), 6u) << line;
        const Value data = f[4] == "-" ? Value() : JsonParser::parse(f[4]);
        EXPECT_EQ(ConsoleBufferedLog::Format(LogLevel::FromString(f[1]), f[2], f[3], data), f[5])
            << f[0];
        ++cases;
    }
    // An empty or shortened file would pass the loop above without a failed comparison, so the
    // count is checked too.
    EXPECT_EQ(cases, 17);
}

TEST(ConsoleBufferedLogTest, AnErrorEntryShowsItsTextEscaped) {
    const Value data = Record{{"e", Value::error(Error("a < b"))}};
    EXPECT_EQ(ConsoleBufferedLog::Format(LogLevel::INFO, "s", "$(e)", data),
              "<font color=\"#FFFFFF\">[info] s:Error: a &lt; b\n</font>");
}

TEST(ConsoleBufferedLogTest, EightyFiveLinesKeepTheEightyNewestNewestFirst) {
    ConsoleBufferedLog log(80, nullptr);
    for (int i = 0; i < 85; ++i)
        log.log(LogLevel::INFO, "s", "line $(n)", Record{{"n", i}});
    ASSERT_EQ(log.length(), 80);
    EXPECT_EQ(log.at(0), "<font color=\"#FFFFFF\">[info] s:line <b>84</b></font>");
    EXPECT_EQ(log.at(79), "<font color=\"#FFFFFF\">[info] s:line <b>5</b></font>");
    try {
        log.at(80);
        FAIL() << "position 80 was read";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "no console line at 80 of 80");
    }
}

TEST(ConsoleBufferedLogTest, PlainTextColoursAreLowerCaseHexWithoutLeadingZeros) {
    ConsoleBufferedLog log(3, nullptr);
    log.addPlainText(0x46ffef, "<- a & b");
    log.addPlainText(0x0b0a0a, "x");
    EXPECT_EQ(log.at(1), "<font color=\"#46ffef\">&lt;- a &amp; b</font>");
    EXPECT_EQ(log.at(0), "<font color=\"#b0a0a\">x</font>");
}

TEST(ConsoleBufferedLogTest, ACapacityBelowOneIsRefused) {
    try {
        ConsoleBufferedLog log(0, nullptr);
        FAIL() << "a log of no lines was made";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "the console log holds at least one line, not 0");
    }
}

// The error callback runs after the line is stored, so a console it opens shows the line.
TEST(ConsoleBufferedLogTest, ErrorAndCriticalLinesCallTheConsoleAfterTheyAreStored) {
    std::vector<std::string> seen;
    Console* console = nullptr;
    Console made([&] { seen.push_back(console->log().at(0)); });
    // The callback reads through this pointer because the console does not exist yet when the
    // lambda is made. A callback that ran before the store would record the warning line "w" for
    // the error.
    console = &made;
    ConsoleBufferedLog& log = made.log();
    log.log(LogLevel::WARNING, "s", "w", Value());
    log.log(LogLevel::ERROR, "s", "e", Value());
    log.log(LogLevel::CRITICAL, "s", "c", Value());
    EXPECT_EQ(seen, (std::vector<std::string>{"<font color=\"#FF6464\">[error] s:e</font>",
                                              "<font color=\"#FF6464\">[critical] s:c</font>"}));
}

}  // namespace
}  // namespace kestrel

#endif
