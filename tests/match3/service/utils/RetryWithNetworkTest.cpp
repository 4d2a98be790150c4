#include "match3/service/utils/RetryWithNetwork.h"

#include <gtest/gtest.h>

#include "platform/NetworkMonitor.h"
#include "platform/headless/FakeNetworkMonitor.h"
#include "promise/PromiseTestFixture.h"

namespace match3 {
namespace {

using kestrel::Platform;

const std::vector<double> kLadder = {1, 1, 3, 10, 30, 60, 120, 300};
const Platform kDesktop = Platform::Detect({"Desktop", "Linux", "LNX", 96});
const Platform kPage = Platform::Detect({"PlugIn", "Linux", "LNX", 96});

class RetryWithNetworkTest : public promise_testing::PromiseTest {
protected:
    RetryWithNetworkTest() {
        RetryWithNetwork::ResetForTesting();
        previous_ = kestrel::platform::NetworkMonitor::install(&monitor);
    }
    ~RetryWithNetworkTest() override {
        kestrel::platform::NetworkMonitor::install(previous_);
        RetryWithNetwork::ResetForTesting();
    }

    // A ladder two failures up, whose pending wait (3 s) is watched.
    std::shared_ptr<RetryStrategy> waiting(const Platform& platform,
                                           std::shared_ptr<promise_testing::Outcome>& outcome) {
        auto strategy = RetryWithNetwork::MakeStrategy(kLadder, platform);
        strategy->increaseCounter();
        strategy->increaseCounter();
        outcome = watch(strategy->takeNextSlot());
        return strategy;
    }

    kestrel::platform::FakeNetworkMonitor monitor;

private:
    kestrel::platform::INetworkMonitor* previous_ = nullptr;
};

TEST_F(RetryWithNetworkTest, ANetworkChangeReleasesEveryLadderAndKeepsTheirCounters) {
    std::shared_ptr<promise_testing::Outcome> a, b;
    auto first = waiting(kDesktop, a);
    auto second = waiting(kDesktop, b);
    EXPECT_EQ(monitor.subscriptions(), 1u);  // once per process
    EXPECT_TRUE(RetryWithNetwork::HasNetworkListener());
    frame(1000);
    monitor.change();
    frame(0);
    EXPECT_TRUE(a->success);
    EXPECT_TRUE(b->success);
    EXPECT_EQ(first->counter(), 2);
    EXPECT_EQ(second->counter(), 2);
    EXPECT_EQ(first->currentDelay(), 3);
}

TEST_F(RetryWithNetworkTest, InsideAPageNothingSubscribesAndNotifyStillReleases) {
    std::shared_ptr<promise_testing::Outcome> a, b;
    auto first = waiting(kPage, a);
    auto second = waiting(kDesktop, b);  // the attempt was made once, in the page
    EXPECT_EQ(monitor.subscriptions(), 0u);
    EXPECT_TRUE(RetryWithNetwork::HasNetworkListener());
    RetryWithNetwork::Notify();
    frame(0);
    EXPECT_TRUE(a->success);
    EXPECT_TRUE(b->success);
}

TEST_F(RetryWithNetworkTest, AMonitorThatCannotReportIsNamedInAWarning) {
    monitor.setProblem("netlink socket: Permission denied");
    RetryWithNetwork::MakeStrategy(kLadder, kDesktop);
    RetryWithNetwork::MakeStrategy(kLadder, kDesktop);
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "network");
    EXPECT_EQ(warnings[0].text, "Network changes not observed: netlink socket: Permission denied");
}

TEST_F(RetryWithNetworkTest, ResetForgetsOlderLaddersOnly) {
    std::shared_ptr<promise_testing::Outcome> older, newer;
    auto before = waiting(kDesktop, older);
    RetryWithNetwork::Reset();
    auto after = waiting(kDesktop, newer);
    EXPECT_EQ(monitor.subscriptions(), 1u);  // the subscription stays
    RetryWithNetwork::Notify();
    monitor.change();
    frame(0);
    EXPECT_FALSE(older->settled);
    EXPECT_TRUE(newer->success);
    frame(3000);
    EXPECT_TRUE(older->success);  // its own delay still ends it
}

TEST_F(RetryWithNetworkTest, TheRegistryDoesNotKeepLaddersAlive) {
    std::weak_ptr<RetryStrategy> dropped = RetryWithNetwork::MakeStrategy(kLadder, kDesktop);
    EXPECT_TRUE(dropped.expired());
    std::shared_ptr<promise_testing::Outcome> o;
    auto kept = waiting(kDesktop, o);
    monitor.change();
    frame(0);
    EXPECT_TRUE(o->success);
}

}  // namespace
}  // namespace match3
