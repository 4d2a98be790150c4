/*
 * Checks the process-wide access point for analytics in its two states. With no sink installed,
 * Instance still returns a usable object that writes each operation to the info log; with one
 * installed, calls go to that sink until Install(nullptr) removes it. Because the installed sink
 * outlives a single test, each test sets the state it needs and leaves none installed.
 */
#include "analytics/Analytics.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/RecordingAnalytics.h"

namespace kestrel {
namespace {

TEST(AnalyticsTest, WithoutAnInstalledSinkEveryOperationIsLogged) {
    // Clears whatever an earlier test in the same process may have installed.
    Analytics::Install(nullptr);
    testing_support::LogCapture log;
    IAnalytics& sink = Analytics::Instance();
    EXPECT_FALSE(Analytics::IsInstalled());
    sink.send("Level.Start", Record{{"level", 3}});
    sink.send("Level.End", nullptr);
    sink.updateUser("coins", 40);
    sink.resetUser(std::nullopt, Record{{"tier", "gold"}});
    sink.resetUser("u1", Record{});
    std::vector<std::string> lines;
    for (const auto& line : log.at("info")) {
        EXPECT_EQ(line.sender, "analytics");
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Event Level.Start {\"level\":3} (no analytics sink)",
                         "Event Level.End null (no analytics sink)",
                         "User property coins = 40 (no analytics sink)",
                         "User reset to null {\"tier\":\"gold\"} (no analytics sink)",
                         "User reset to u1 {} (no analytics sink)",
                     }));
    EXPECT_TRUE(sink.getProperties()->empty());
}

TEST(AnalyticsTest, TheInstalledSinkReceivesEverythingUntilRemoved) {
    auto recording = std::make_shared<testing_support::RecordingAnalytics>();
    Analytics::Install(recording);
    EXPECT_TRUE(Analytics::IsInstalled());
    Analytics::Instance().send("Page.OpenLink", Record{{"url", "u"}});
    // Compares pointers, so the caller must get the sink's own record and not an equal copy.
    EXPECT_EQ(Analytics::Instance().getProperties(), recording->props);
    Analytics::Install(nullptr);
    // The capture starts after the removal, so the single info line expected below can come only
    // from the "After" event.
    testing_support::LogCapture log;
    Analytics::Instance().send("After", nullptr);
    EXPECT_EQ(recording->lines, std::vector<std::string>{"send Page.OpenLink {\"url\":\"u\"}"});
    EXPECT_EQ(log.at("info").size(), 1u);
}

}  // namespace
}  // namespace kestrel
