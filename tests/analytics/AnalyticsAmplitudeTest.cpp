/*
 * Checks an analytics client from sampling a user to the form bodies it uploads. A shared rig
 * swaps the process-wide record store and clock for in-memory ones, resets the session and the
 * event counter, and puts store and clock back afterwards. One fixture on top of it inspects the
 * queue and user properties directly; the other lets the client upload to a loopback server, with
 * fake frame time driving the waits. Sampling verdicts and one complete body are compared with a
 * golden text file. A queue usually begins with the "$identify" event that resetUser adds for a
 * user who is let in, so counts and indexes below are often one higher than the sends.
 */
#include "analytics/AnalyticsAmplitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>

#include "analytics/AnalyticsEvent.h"
#include "analytics/AnalyticsEventBatch.h"
#include "app/Session.h"
#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "net/HttpTestSupport.h"
#include "platform/WallClock.h"
#include "serialize/JsonParser.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

// Given to initialize() and later searched for in the captured log, where it must not appear.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// Start of the test clock in milliseconds since the epoch. It shows up as the "time" of encoded
// events.
constexpr int64_t kT0 = 1800000000000;

// Not plain data: an object of another class.
class Handle : public Object {
public:
    // This name is what the refusal message quotes: "cannot slice 'Handle'".
    std::string className() const override { return "Handle"; }
};

// Time stands still until a test assigns ms, so event times can be predicted to the millisecond.
class SettableWallClock : public platform::IWallClock {
public:
    int64_t epochMs() override { return ms; }
    int64_t ms = kT0;
};

// The lines of the golden file that start with the word.
std::vector<std::string> GoldenLines(const std::string& word) {
    // A file that cannot be opened gives an empty vector, not an error, so the callers assert the
    // number of lines before using them.
    std::ifstream in(GEMVALE_TEST_DATA "/analytics/amplitude.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0)
            out.push_back(line.substr(word.size() + 1));
    return out;
}

// The client's stored state and services, without HTTP.
class AmplitudeRig {
protected:
    AmplitudeRig() {
        // The developer flags keep the store current at their first use: the process's own,
        // not this test's.
        (void)DeveloperData::Instance();
        // install() hands back what was there before; the destructor needs it to leave the process
        // as it was for later tests.
        previousRecords_ = platform::LocalRecords::install(&records);
        previousClock_ = platform::WallClock::install(&wall);
        Session::Instance().resetForTesting();
        // Event ids then start at 0 in each test, which the expected bodies and the queue trimming
        // test rely on.
        AnalyticsEvent::ResetCounterForTesting();
    }
    // The session is reset while the fakes are still in place; clock and records are then restored
    // in the reverse order of their installation.
    ~AmplitudeRig() {
        Session::Instance().resetForTesting();
        platform::WallClock::install(previousClock_);
        platform::LocalRecords::install(previousRecords_);
    }
    // Fixed values in place of the real device's, so that an encoded body can be compared with the
    // golden text on any machine.
    AnalyticsAmplitude::Surroundings surroundings(std::string base) const {
        AnalyticsAmplitude::Surroundings s;
        s.apiBase = std::move(base);
        s.appVersion = "test-1.0";
        s.platform = "Android";
        s.osName = "Linux";
        s.manufacturer = "Fixture";
        s.language = "en";
        s.skin = "gemvale";
        s.partner = "GooglePlay";
        return s;
    }
    // The text is stored raw and has to be JSON to be accepted: a usable id carries its own
    // quotes. The unrelated entry in front shows whether a write disturbs its neighbours.
    void storeDeviceId(const std::string& text) {
        records.records[std::string(AnalyticsAmplitude::RECORD_NAME) + "@/"] = {
            {"other", "1"}, {AnalyticsAmplitude::DEVICE_ID_KEY, text}};
    }
    // The cast is unchecked and relies on the queue holding AnalyticsEvent objects. An index past
    // queueLength() must not be passed, so tests assert the length first where it is in doubt.
    static const AnalyticsEvent& EventAt(const AnalyticsAmplitude& client, size_t i) {
        return static_cast<const AnalyticsEvent&>(client.queued(i));
    }

    testsupport::MemoryRecords records;
    SettableWallClock wall;

private:
    platform::LocalRecords* previousRecords_ = nullptr;
    platform::IWallClock* previousClock_ = nullptr;
};

class AmplitudeStateTest : public ::testing::Test, protected AmplitudeRig {
protected:
    // initialize() is not called here, so these clients have no key and their queues stay put for
    // inspection.
    std::unique_ptr<AnalyticsAmplitude> make(double rate) {
        return std::make_unique<AnalyticsAmplitude>(rate, surroundings("https://analytics.test"));
    }
    testing_support::LogCapture log;
};

TEST_F(AmplitudeStateTest, TestFilterMatchesTheGoldenAtRates20And100) {
    auto at20 = make(20);
    auto at100 = make(100);
    const auto lines = GoldenLines("filter");
    ASSERT_EQ(lines.size(), 40u);
    int in20 = 0;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        int rate = 0;
        std::string v, value, verdict;
        // A line holds the rate, two words that are not used, the verdict and the user id as JSON.
        // The id is taken from the rest of the line, less the separating space, so it may itself
        // contain spaces.
        words >> rate >> v >> value >> verdict;
        std::string rest;
        std::getline(words, rest);
        const std::string uid = JsonParser::parse(rest.substr(1)).asString();
        const bool in = (rate == 20 ? at20 : at100)->testFilter(uid);
        EXPECT_EQ(in ? "in" : "out", verdict) << rate << " " << uid;
        in20 += rate == 20 && in;
    }
    // Pins how many ids pass at rate 20, so the golden cannot shrink to one verdict unnoticed.
    EXPECT_EQ(in20, 5);
}

TEST_F(AmplitudeStateTest, TheDeviceIdIsMadeOnceAndKept) {
    // Text that does not parse counts as no id, so the client has to make one: 40 lowercase hex
    // digits.
    storeDeviceId("not json");
    auto first = make(100);
    const std::string id = first->getDeviceID();
    ASSERT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The record's name is spelled out instead of taken from RECORD_NAME, so renaming the
    // constant, which would lose stored ids, fails here.
    const auto& entries = records.records["persistent@/"];
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"other", "1"}));
    EXPECT_EQ(entries[1].second, "\"" + id + "\"");
    // A second client must find the stored id and write nothing.
    const int writes = records.writes;
    EXPECT_EQ(make(100)->getDeviceID(), id);
    EXPECT_EQ(records.writes, writes);
}

TEST_F(AmplitudeStateTest, SamplingLetsInByHashOrPayCountAndKeepsTheUserIn) {
    auto client = make(20);
    // No user has been set yet, so the event is dropped at once and is not kept for a later user.
    client->send("Before", nullptr);
    EXPECT_EQ(client->queueLength(), 0u);
    // Out at rate 20 by the golden.
    client->resetUser("player-1", Record{});
    EXPECT_TRUE(client->userFiltered());
    EXPECT_EQ(client->queueLength(), 0u);  // not even "$identify"
    // A pay count given as text is enough to let the user in, and setting it back to 0 does not
    // put them out again. Getting in this way queues no "$identify": the length of 1 below is
    // "Paid" alone.
    client->updateUser("pay_count", "2");
    EXPECT_FALSE(client->userFiltered());
    client->updateUser("pay_count", 0);
    EXPECT_FALSE(client->userFiltered());
    client->send("Paid", nullptr);
    EXPECT_EQ(client->queueLength(), 1u);
    // In at rate 20 by the golden; "$identify" is queued with device information.
    client->resetUser("player-3", Record{});
    ASSERT_EQ(client->queueLength(), 2u);
    EXPECT_EQ(EventAt(*client, 1).event, "$identify");
    EXPECT_TRUE(EventAt(*client, 1).attachDeviceInfo);
    EXPECT_TRUE(EventAt(*client, 1).props.empty());
    // Without a user id the client is filtered again, yet the two events already queued stay.
    client->resetUser(std::nullopt, Record{});
    client->send("Nobody", nullptr);
    EXPECT_EQ(client->queueLength(), 2u);
    // A payer is in whatever the hash.
    client->resetUser("player-1", Record{{"pay_count", 1}});
    EXPECT_FALSE(client->userFiltered());
    EXPECT_EQ(client->queueLength(), 3u);
    // None of these counts as a payment, not even 0.5, so the decision falls back to the hash,
    // which keeps player-1 out.
    for (const Value& none : {Value(0.5), Value("x"), Value(false), Value(nullptr)}) {
        client->resetUser("player-1", Record{{"pay_count", none}});
        EXPECT_TRUE(client->userFiltered()) << JsonText::compact(none);
    }
    EXPECT_EQ(log.at("info").back().text, "Current user id = player-1");
}

TEST_F(AmplitudeStateTest, UserPropertiesAreCopiedOnWriteOnly) {
    auto client = make(100);
    client->resetUser("player-1", Record{{"level", 3}});
    // Comparing the shared pointers tests identity, not content. Queue index 0 is "$identify", so
    // A and B are at 1 and 2.
    const std::shared_ptr<Record> before = client->getProperties();
    // Events recorded in a row share the record; an unchanged value copies nothing.
    client->send("A", nullptr);
    client->send("B", nullptr);
    client->updateUser("level", 3);
    EXPECT_EQ(client->getProperties(), before);
    EXPECT_EQ(EventAt(*client, 1).user_props_set, before);
    EXPECT_EQ(EventAt(*client, 2).user_props_set, before);
    // Events A and B still refer to the old record, so the change has to go to a new one;
    // otherwise they would be uploaded with a level set after they were sent.
    client->updateUser("level", 4);
    EXPECT_NE(client->getProperties(), before);
    EXPECT_EQ(JsonText::compact(Value(before)), "{\"level\":3}");
    EXPECT_EQ(JsonText::compact(Value(client->getProperties())), "{\"level\":4}");
    // No event refers to the new record yet: a second change stays in it.
    const std::shared_ptr<Record> after = client->getProperties();
    // The test holds a pointer to the record too, and the change still lands in it: what forces a
    // copy is a queued event using the record, not its reference count.
    client->updateUser("coins", 1);
    EXPECT_EQ(client->getProperties(), after);
    // Stored values are copies.
    auto nested = std::make_shared<Record>(Record{{"x", 1}});
    client->updateUser("nested", Value(nested));
    nested->set("x", 2);
    EXPECT_EQ(JsonText::compact(Value(client->getProperties())),
              "{\"level\":4,\"coins\":1,\"nested\":{\"x\":1}}");
}

TEST_F(AmplitudeStateTest, WhatCannotBeCopiedIsRefusedAndNotRecorded) {
    auto client = make(100);
    client->resetUser("player-1", Record{});
    const size_t queued = client->queueLength();
    const Value handle(std::make_shared<Handle>());
    // The three cases are an object inside a record, properties that are no record at all, and an
    // object inside an array given as a user property.
    const struct {
        std::function<void()> call;
        std::string error;
    } cases[] = {
        {[&] {
             client->send("E", Record{{"h", handle}});
         },
         "cannot slice 'Handle'"},
        {[&] { client->send("E", Value(ValueArray{1})); },
         "analytics event 'E': properties must be a record or null, not Array"},
        {[&] { client->updateUser("h", Value(ValueArray{handle})); }, "cannot slice 'Handle'"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached when the call did not throw; the expected message tells which case it was.
            ADD_FAILURE() << c.error;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // A refused call must leave no trace: the copy has to fail before anything is queued or
    // stored.
    EXPECT_EQ(client->queueLength(), queued);
    EXPECT_FALSE(client->getProperties()->has("h"));
    EXPECT_THROW(client->initialize(""), Error);
    EXPECT_THROW(AnalyticsAmplitude(100, surroundings("")), Error);
}

// Two stores have a partner name spelled differently from their own; the third comes back as it
// was given.
TEST(AmplitudePartnerTest, StoresNameTheirPartner) {
    EXPECT_EQ(AnalyticsAmplitude::PartnerOf("googleplay"), "GooglePlay");
    EXPECT_EQ(AnalyticsAmplitude::PartnerOf("mi"), "MI");
    EXPECT_EQ(AnalyticsAmplitude::PartnerOf("rustore"), "rustore");
}

// The revenue's entries are lifted beside the record's keys, one named like a key taking its
// place; a revenue that is not a record is only left out.
TEST_F(AmplitudeStateTest, RevenueEntriesAreLiftedIntoTheRecord) {
    // Any JSON string is accepted as a stored id, whatever its length, which keeps the expected
    // texts short.
    storeDeviceId("\"dev\"");
    auto client = make(100);
    client->resetUser(std::nullopt, Record{{"pay_count", 1}});
    // The revenue's time of 5 replaces the event's own clock time, while price matches no key and
    // is added at the end. Neither stays in event_properties, where just "a" is left.
    client->send("Purchase", Record{{"revenue", Record{{"time", 5}, {"price", 1}}}, {"a", 1}});
    client->send("Odd", Record{{"revenue", 7}});
    EXPECT_EQ(EventAt(*client, 1).encode(*client),
              "{\"event_id\":1,\"device_id\":\"dev\",\"user_id\":null,\"event_type\":"
              "\"Purchase\",\"time\":5,\"event_properties\":{\"a\":1},\"user_properties\":{"
              "\"$set\":{\"pay_count\":1}},\"price\":1}");
    EXPECT_EQ(EventAt(*client, 2).encode(*client),
              "{\"event_id\":2,\"device_id\":\"dev\",\"user_id\":null,\"event_type\":\"Odd\","
              "\"time\":1800000000000,\"event_properties\":{},\"user_properties\":{\"$set\":{"
              "\"pay_count\":1}}}");
    // The queued event keeps its revenue for the next attempt.
    EXPECT_TRUE(EventAt(*client, 1).props.has("revenue"));
}

#if defined(GEMVALE_DEVELOPER)
TEST_F(AmplitudeStateTest, ADeveloperDropsEventsUnlessAnalyticsAreForced) {
    DeveloperData& flags = DeveloperData::Instance();
    auto client = make(100);
    client->resetUser("player-1", Record{});
    flags.write("developer", true);
    // The flags are read when an event is sent: this one is dropped, and the "$identify" queued
    // earlier remains.
    client->send("Dropped", nullptr);
    EXPECT_EQ(client->queueLength(), 1u);
    flags.write("force-analytics", true);
    client->send("Kept", nullptr);
    // The flags belong to the whole process, so they are cleared before the assertion below, which
    // could leave the test early and keep them set for others.
    flags.write("developer", nullptr);
    flags.write("force-analytics", nullptr);
    ASSERT_EQ(client->queueLength(), 2u);
    EXPECT_EQ(EventAt(*client, 1).event, "Kept");
}
#endif

// Without a key nothing is uploaded; once more than 1000 events wait, the 200 oldest go when
// the next send is requested.
TEST_F(AmplitudeStateTest, ALongQueueLosesItsOldestEvents) {
    platform::HeadlessHost host;
    auto client = make(100);
    client->resetUser("player-1", Record{});
    for (int i = 0; i < 1000; ++i)
        client->send("E", nullptr);
    EXPECT_EQ(client->queueLength(), 1001u);
    // The tick uses up the pending request without trimming, although 1001 events wait.
    host.tick(1000);
    EXPECT_FALSE(client->sendRequested());
    EXPECT_EQ(client->queueLength(), 1001u);
    // This send makes a new request: 1002 events less the 200 oldest is 802. Ids 0 to 199 are
    // gone, so the front is 200.
    client->send("Last", nullptr);
    EXPECT_EQ(client->queueLength(), 802u);
    EXPECT_EQ(EventAt(*client, 0).event_id, 200u);
    EXPECT_TRUE(client->sendRequested());
}

// The uploads go to a route of the loopback server that records each form body and answers
// with the next scripted status (200 once none is left).
class AmplitudeUploadTest : public http_testing::HttpTest, protected AmplitudeRig {
protected:
    // A skipped base SetUp must end this one too, before it touches the server.
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        // Twenty times "0f" makes 40 digits, the length of a generated id. It is fixed so that the
        // bodies match the golden.
        std::string id;
        for (int i = 0; i < 20; ++i)
            id += "0f";
        storeDeviceId("\"" + id + "\"");
        server->handle(AnalyticsAmplitude::API_PATH, [this](const auto& request) {
            // The handler and the test both use the bodies and statuses, possibly from different
            // threads, so either side takes this lock.
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(request.body);
            int status = 200;
            if (!statuses_.empty()) {
                status = statuses_.front();
                statuses_.pop_front();
            }
            return testing_support::LoopbackHttpServer::Response{status, "{}", {}};
        });
    }
    void TearDown() override { client.reset(); }

    // Uploads go to the loopback server unless a base is given. The clock is put back to kT0
    // before the session restarts, so that the session does not begin at a time left by an earlier
    // step.
    void make(double rate, std::string base = "") {
        client = std::make_unique<AnalyticsAmplitude>(
            rate, surroundings(base.empty() ? server->base() : base));
        client->setADID("adid-fixture-1");
        client->initialize(kKey);
        wall.ms = kT0;
        Session::Instance().resetSession();
    }
    void script(std::initializer_list<int> statuses) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.insert(statuses_.end(), statuses);
    }
    // Returns a copy made under the lock, so a test can read it while the server adds more.
    std::vector<std::string> bodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    // Uploads until `count` of them were answered and the client is idle or waiting.
    void uploads(size_t count) {
        // The count is a total since the test began, not a number of further uploads. The server
        // records a body before the client has handled the answer, so sending() has to be false as
        // well.
        runUntil([&] { return client->sending() == false && bodies().size() >= count; });
    }
    // Looks for the form-encoded text of {"event_id, which works because event_id is the first key
    // of an encoded event.
    static size_t EventsIn(const std::string& body) {
        size_t n = 0;
        for (size_t at = body.find("%7B%22event_id"); at != std::string::npos;
             at = body.find("%7B%22event_id", at + 1))
            ++n;
        return n;
    }
    // Fake times between the starts of the uploads.
    std::vector<int64_t> gaps() const {
        // Upload n and its predecessor give one gap, so seven uploads give six. With fewer than
        // two the loop does not run and the result is empty.
        std::vector<int64_t> out;
        for (size_t i = 1; i < client_starts().size(); ++i)
            out.push_back(client_starts()[i] - client_starts()[i - 1]);
        return out;
    }
    const std::vector<int64_t>& client_starts() const { return HttpTest::client.starts; }
    std::vector<testing_support::CapturedLine> warningsOfAnalytics() const {
        // Other senders' warnings are left out, so the counts in the tests cover the analytics
        // client alone.
        std::vector<testing_support::CapturedLine> out;
        for (const auto& line : log.at("warning"))
            if (line.sender == "analytics")
                out.push_back(line);
        return out;
    }
    bool keyLogged() const {
        for (const auto& line : log.lines)
            if (line.text.find(kKey) != std::string::npos)
                return true;
        return false;
    }

    // Hides the base fixture's member of the same name, which has to be written HttpTest::client.
    std::unique_ptr<AnalyticsAmplitude> client;

private:
    std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::deque<int> statuses_;
};

TEST_F(AmplitudeUploadTest, TheFormBodyMatchesTheGolden) {
    make(100);
    // The clock moves by a millisecond before each recorded event, so that a mixed-up or shared
    // time would show in the body.
    wall.ms = kT0 + 1;
    client->resetUser("player-1", Record{{"level", 3}});
    wall.ms = kT0 + 2;
    client->send(
        "Level.Start",
        Record{{"level", 12}, {"tags", ValueArray{"a", "b"}}, {"with_device_info", false}});
    // Changed between two events: Purchase and Text carry the coins, Level.Start must not.
    client->updateUser("coins", 40);
    wall.ms = kT0 + 3;
    client->send(
        "Purchase",
        Record{{"item", "gems_1"},
               {"revenue", Record{{"price", 199}, {"productId", "gems_1"}, {"quantity", 1}}}});
    wall.ms = kT0 + 4;
    // Non-ASCII letters, quotes and characters with a meaning in forms put both the JSON escaping
    // and the form encoding to the test.
    client->send("Text", Record{{"name", "ключ \"q\" & +=%/~"}});
    // The first failure, then the same records again.
    script({503});
    uploads(2);
    const auto golden = GoldenLines("body");
    ASSERT_EQ(golden.size(), 1u);
    ASSERT_EQ(bodies().size(), 2u);
    // GoldenLines has removed "body " from the line, but the word "record" is still in front of
    // the text.
    EXPECT_EQ("record " + bodies()[0], golden[0]);
    EXPECT_EQ(bodies()[1], bodies()[0]);
    EXPECT_EQ(client->queueLength(), 0u);
    EXPECT_EQ(log.at("trace").back().text, "Successfully sent 4 events");
    EXPECT_FALSE(keyLogged());
}

TEST_F(AmplitudeUploadTest, TwentyFiveEventsGoAsTenTenAndFiveASecondApart) {
    make(100);
    client->resetUser("player-1", Record{});
    // With "$identify" these 24 make 25 events, which go out as 10, 10 and 5.
    for (int i = 0; i < 24; ++i)
        client->send("E", Record{{"i", i}});
    uploads(3);
    ASSERT_EQ(bodies().size(), 3u);
    EXPECT_EQ(EventsIn(bodies()[0]), 10u);
    EXPECT_EQ(EventsIn(bodies()[1]), 10u);
    EXPECT_EQ(EventsIn(bodies()[2]), 5u);
    EXPECT_EQ(client_starts().front(), 1000);
    EXPECT_EQ(gaps(), (std::vector<int64_t>{1000, 1000}));
    EXPECT_EQ(client->queueLength(), 0u);
    EXPECT_FALSE(client->sendRequested());
}

TEST_F(AmplitudeUploadTest, FailuresWaitOnTheLadderAndASuccessResetsIt) {
    make(100);
    client->resetUser("player-1", Record{});
    // Six failures, then the seventh upload gets 200. The waits climb from 3 to 10, 20, 60 and 300
    // seconds and stay at 300 for the sixth.
    script({500, 500, 500, 500, 500, 500});
    uploads(7);
    EXPECT_EQ(gaps(), (std::vector<int64_t>{3000, 10000, 20000, 60000, 300000, 300000}));
    EXPECT_EQ(client->retry(), 0);
    EXPECT_EQ(client->queueLength(), 0u);
    const auto warnings = warningsOfAnalytics();
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_EQ(warnings[0].tmpl, "Analytics send failed: $(reason)");
    EXPECT_NE(warnings[0].text.find("\"code\":\"io_error\""), std::string::npos);
    EXPECT_NE(warnings[0].text.find("HTTP status 500"), std::string::npos);
    // After the success the next upload starts 1 second after the last one, not on the ladder's
    // first step of 3.
    client->send("After", nullptr);
    uploads(8);
    EXPECT_EQ(gaps().back(), 1000);
    EXPECT_FALSE(keyLogged());
}

// 429, 5xx and failures on the way are retried with the same events; another 4xx drops the
// batch with a warning naming the status, and the next batch follows a second later.
TEST_F(AmplitudeUploadTest, StatusesAreRetriedOrDropped) {
    const struct {
        int status;
        bool retried;
    } cases[] = {{429, true}, {500, true}, {503, true}, {400, false}, {404, false}, {413, false}};
    for (const auto& c : cases) {
        make(100);
        client->resetUser("player-1", Record{});
        client->send("E", nullptr);
        // Cleared after the client is set up, so that the single warning counted below comes from
        // this case's upload.
        log.lines.clear();
        // Bodies pile up over the cases, so the wait is for one more than there were.
        const size_t before = bodies().size();
        script({c.status});
        uploads(before + 1);
        EXPECT_EQ(client->retry(), c.retried ? 1 : 0) << c.status;
        EXPECT_EQ(client->queueLength(), c.retried ? 2u : 0u) << c.status;
        ASSERT_EQ(warningsOfAnalytics().size(), 1u) << c.status;
        if (!c.retried) {
            EXPECT_EQ(warningsOfAnalytics()[0].text,
                      "Analytics batch of 2 events refused with HTTP status " +
                          std::to_string(c.status) + " and dropped");
        }
        // Drops the client before a retry can come due. Without this, make() would also build the
        // next client while the old one still existed.
        client.reset();
    }
}

TEST_F(AmplitudeUploadTest, AnUnreachableServiceIsRetried) {
    // Nothing listens on port 1 of the loopback address.
    make(100, "http://127.0.0.1:1");
    client->resetUser("player-1", Record{});
    // Two failures in a row mean two starts, hence the one gap of 3000; the event is still queued.
    runUntil([&] { return client->retry() == 2; }, 100, 20000);
    EXPECT_EQ(client->queueLength(), 1u);
    EXPECT_EQ(gaps(), (std::vector<int64_t>{3000}));
    EXPECT_NE(warningsOfAnalytics()[0].text.find("(network) for http://127.0.0.1:1/httpapi"),
              std::string::npos)
        << warningsOfAnalytics()[0].text;
}

TEST_F(AmplitudeUploadTest, AClientDroppedDuringAnUploadStopsIt) {
    // The stalled route keeps the upload in flight, so the client is destroyed in the middle of
    // it.
    server->stall(AnalyticsAmplitude::API_PATH);
    make(100);
    client->resetUser("player-1", Record{});
    runUntil([&] { return client->sending(); });
    client.reset();
    // Frames go on after the client is gone, giving a leftover timer or callback the chance to run
    // and fail.
    for (int i = 0; i < 5; ++i)
        frame(1000);
    EXPECT_EQ(HttpTest::client.active(), 0u);
    EXPECT_TRUE(uncaught().empty());
}

}  // namespace
}  // namespace kestrel
