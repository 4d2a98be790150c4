/*
 * Checks how event parameters are turned into one flat record with dotted keys and handed to a
 * connection. Flatten is tested alone against a file of input and output pairs, then through
 * send_event with a recording connection, and finally with data it must refuse. The manager is a
 * single shared instance, so the test that sets a connection also takes it away again.
 */
#include "analytics/FacebookAnalyticsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/JsonText.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

class RecordingConnection : public IFBAConnection {
public:
    void send_event(const std::string& event, const Record& params) override {
        sent.push_back(event + " " + JsonText::compact(Value(params)));
    }
    std::vector<std::string> sent;
};

TEST(FacebookAnalyticsManagerTest, FlatteningMatchesTheGoldens) {
    std::ifstream golden(GEMVALE_TEST_DATA "/analytics/fb_flatten.txt");
    ASSERT_TRUE(golden) << "tests/data/analytics/fb_flatten.txt";
    int cases = 0;
    for (std::string line; std::getline(golden, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // A line holds the input JSON, a tab and the expected JSON. JSON strings must escape a
        // tab, so the first raw one is the separator.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        SCOPED_TRACE(line);
        Record flat = FacebookAnalyticsManager::Flatten(JsonParser::parse(line.substr(0, tab)));
        // The expected side is parsed and written again, so spacing in the golden file does not
        // matter.
        EXPECT_EQ(JsonText::compact(Value(flat)),
                  JsonText::compact(JsonParser::parse(line.substr(tab + 1))));
        ++cases;
    }
    // The fixed count catches a file that was cut short or emptied, and must change along with the
    // number of cases.
    EXPECT_EQ(cases, 10);
}

TEST(FacebookAnalyticsManagerTest, EventsGoFlattenedToTheConnectionOrNowhere) {
    FacebookAnalyticsManager& manager = FacebookAnalyticsManager::Instance();
    manager.set_connection(nullptr);
    manager.send_event("Dropped", Record{{"a", 1}});  // no connection: nothing, no failure
    auto connection = std::make_shared<RecordingConnection>();
    manager.set_connection(connection);
    manager.send_event("Null", nullptr);
    manager.send_event("Undefined", Value());
    // Nested records become dotted keys, so id inside level arrives as level.id, while null and
    // undefined above arrive as an empty record.
    manager.send_event("Level", Record{{"level", Record{{"id", 12}}}});
    // Without this the shared manager would keep the recording connection into later tests.
    manager.set_connection(nullptr);
    EXPECT_EQ(connection->sent,
              (std::vector<std::string>{"Null {}", "Undefined {}", "Level {\"level.id\":12}"}));
}

TEST(FacebookAnalyticsManagerTest, ValuesThatAreNoPlainDataAreRefusedByKey) {
    auto bytes = std::make_shared<ByteArray>();
    try {
        // The error must name the whole path to the refused value, a.b, and not just its last key.
        FacebookAnalyticsManager::Flatten(Record{{"a", Record{{"b", Value(bytes)}}}});
        ADD_FAILURE();
    } catch (const TypeError& e) {
        EXPECT_EQ(e.message(), "facebook event parameter 'a.b' is a " + Value(bytes).typeName() +
                                   ", not a plain value");
    }
    // A record holding itself is cut at the depth bound.
    auto cycle = std::make_shared<Record>();
    cycle->set("self", Value(cycle));
    try {
        FacebookAnalyticsManager::Flatten(Value(cycle));
        ADD_FAILURE();
    } catch (const RangeError& e) {
        // The 37 characters are the 26 up to and including the quote, then 11 of the path. The
        // full path repeats "self" for every level, so only its start is compared.
        EXPECT_EQ(std::string(e.what()).substr(0, 37), "facebook event parameter 'self.self.s");
        EXPECT_NE(std::string(e.what()).find("' is nested deeper than 64 levels"),
                  std::string::npos);
    }
    cycle->remove("self");  // breaks the cycle so the record is freed
}

}  // namespace
}  // namespace kestrel
