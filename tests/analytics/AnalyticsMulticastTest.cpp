/*
 * Checks how analytics calls fan out to several members, using recording members that keep each
 * call as one line of text. The fixture registers two of them before every test, so equal line
 * lists show that both got the same calls in the same order. The other tests look at the property
 * record that the multicast keeps itself and at what happens when a member throws.
 */
#include "analytics/AnalyticsMulticast.h"

#include <gtest/gtest.h>

#include "data/JsonText.h"
#include "error/Error.h"
#include "support/RecordingAnalytics.h"

namespace kestrel {
namespace {

using testing_support::RecordingAnalytics;

// A member that fails every operation, as a sink with a broken connection would.
class FailingAnalytics : public RecordingAnalytics {
public:
    // Only these two operations throw. updateUser stays the inherited recording one, so the last
    // test can still change a property through this member.
    void send(const std::string&, const Value&) override { throw Error("member down"); }
    std::shared_ptr<Record> getProperties() override { throw Error("not implemented"); }
};

class AnalyticsMulticastTest : public ::testing::Test {
protected:
    AnalyticsMulticastTest() {
        multicast.addInstance(first);
        multicast.addInstance(second);
    }
    // The members get their initial values before the constructor body runs, so both pointers are
    // set when addInstance takes them.
    std::shared_ptr<RecordingAnalytics> first = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAnalytics> second = std::make_shared<RecordingAnalytics>();
    AnalyticsMulticast multicast;
};

TEST_F(AnalyticsMulticastTest, EveryOperationReachesEveryMemberInOrder) {
    multicast.send("Level.Start", Record{{"level", 3}});
    multicast.send("Null", nullptr);
    multicast.updateUser("coins", 40);
    multicast.resetUser("u1", Record{{"tier", "gold"}});
    multicast.resetUser(std::nullopt, Record{});
    const std::vector<std::string> expected = {
        "send Level.Start {\"level\":3}", "send Null null", "updateUser coins 40",
        "resetUser u1 {\"tier\":\"gold\"}", "resetUser null {}"};
    EXPECT_EQ(first->lines, expected);
    EXPECT_EQ(second->lines, expected);
}

TEST_F(AnalyticsMulticastTest, PropertiesAreItsOwnAndShallowCopiesOfTheResetData) {
    auto nested = std::make_shared<Record>(Record{{"x", 1}});
    Record data{{"tier", "gold"}, {"nested", Value(nested)}};
    multicast.resetUser("u1", data);
    std::shared_ptr<Record> props = multicast.getProperties();
    EXPECT_EQ(multicast.getProperties(), props);  // the object itself, not a copy
    // A top-level change made after the reset must stay out of props, while a change inside the
    // shared nested record must show: tier stays gold and x goes from 1 to 2.
    data.set("tier", "silver");
    nested->set("x", 2);
    EXPECT_EQ(JsonText::compact(Value(props)), "{\"tier\":\"gold\",\"nested\":{\"x\":2}}");
    // Updates change the record in place, so props taken earlier sees them, and a repeated key
    // keeps its last value, 2.
    multicast.updateUser("coins", 1);
    multicast.updateUser("coins", 2);
    EXPECT_EQ(JsonText::compact(Value(props)),
              "{\"tier\":\"gold\",\"nested\":{\"x\":2},\"coins\":2}");
    // A reset puts a new record in place instead of emptying the old one, so a holder of props
    // keeps the former data.
    multicast.resetUser(std::nullopt, Record{});
    EXPECT_NE(multicast.getProperties(), props);
    EXPECT_TRUE(multicast.getProperties()->empty());
}

TEST_F(AnalyticsMulticastTest, AFailingMemberStopsTheOnesAfterItAndIsNeverAskedForProperties) {
    AnalyticsMulticast fanout;
    auto failing = std::make_shared<FailingAnalytics>();
    auto after = std::make_shared<RecordingAnalytics>();
    fanout.addInstance(failing);
    fanout.addInstance(after);
    // The failing member was added first, so its error leaves send before the second member is
    // reached.
    EXPECT_THROW(fanout.send("E", nullptr), Error);
    EXPECT_TRUE(after->lines.empty());
    // Were the properties taken from a member, the failing getProperties would throw here.
    fanout.updateUser("k", true);
    EXPECT_EQ(JsonText::compact(Value(fanout.getProperties())), "{\"k\":true}");
    EXPECT_THROW(fanout.addInstance(nullptr), TypeError);
}

}  // namespace
}  // namespace kestrel
