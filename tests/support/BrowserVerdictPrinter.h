#pragma once
// The verdict of a web build's test page on its console: one line per test, its failures on
// that line, and a last line, "<prefix>PASS N of N" or "<prefix>FAIL ...", which
// tests/scripts/browser_golden.py reads.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

namespace kestrel::testsupport {

class BrowserVerdictPrinter : public ::testing::EmptyTestEventListener {
public:
    explicit BrowserVerdictPrinter(std::string prefix) : prefix_(std::move(prefix)) {}

    // One line under the page's prefix.
    void say(const std::string& line) const {
        std::printf("%s%s\n", prefix_.c_str(), line.c_str());
        std::fflush(stdout);
    }

private:
    // One console line per test: chromium logs a message with line breaks as several lines.
    static std::string OneLine(std::string text) {
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        return text;
    }

    void OnTestStart(const ::testing::TestInfo&) override { failures_.clear(); }

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed())
            failures_ += std::string(" | ") + (result.file_name() ? result.file_name() : "") + ":" +
                         std::to_string(result.line_number()) + ": " + result.message();
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        if (test.result()->Skipped())
            say(name + " skipped");
        else if (test.result()->Passed())
            say(name + " ok");
        else
            say(OneLine(name + " FAIL" + failures_));
    }

    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        const int all = unit.test_to_run_count();
        if (all == 0)
            say("FAIL no test ran");
        else if (unit.Passed() && unit.skipped_test_count() == 0)
            say("PASS " + std::to_string(all) + " of " + std::to_string(all));
        else
            say("FAIL " + std::to_string(unit.successful_test_count()) + " of " +
                std::to_string(all) + " passed");
    }

    std::string prefix_;
    std::string failures_;
};

}  // namespace kestrel::testsupport
