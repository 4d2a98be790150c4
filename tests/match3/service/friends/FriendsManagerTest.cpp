/*
 * Runs the friends manager between real Lua scripts on one side and hand-settled network providers
 * and the fake save server on the other. The fixture's scripts append each friends list to the Lua
 * global `calls` and count the profile answers in `resolved`, so tests read results back from Lua
 * and not from return values. Promise answers travel in frames, so a test acts, runs frames and
 * only then compares. Friend lists go from a provider through the manager to the scripts, while
 * profiles are fetched from the server and decoded on the way.
 */
#include "match3/service/friends/FriendsManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../save/SaveServerRig.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "match3/service/save/PublicDataSnapshot.h"
#include "support/LogCapture.h"

namespace match3::testing {
namespace {

using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// Plays the friend without a readable profile. It sorts after kUid, so in the sorted JSON it comes
// second whatever order the uids were asked in.
constexpr const char* kOther = "fedcba9876543210fedcba9876543210fedcba98";

// A network whose answers the test gives, one pending promise per query.
class HeldProvider : public IFriendsProvider {
public:
    // Each call adds a fresh pending promise, so `queries.size()` counts the runs started and
    // `queries[i]` lets a test settle run i at the moment it chooses.
    PromisePtr query_friend_uids() override {
        queries.push_back(kestrel::Promise::Create());
        return queries.back();
    }
    std::vector<PromisePtr> queries;
};

// Records keyed in order, so that tables read back from Lua compare as text.
Value Sorted(const Value& value) {
    // Arrays keep their order, since it carries meaning; only records nested inside them are
    // rearranged.
    if (value.isArray()) {
        ValueArray out;
        for (const Value& v : *value.asArray())
            out.push_back(Sorted(v));
        return Value(std::move(out));
    }
    if (!value.isRecord())
        return value;
    std::vector<std::pair<std::string, Value>> entries(value.asRecord()->begin(),
                                                       value.asRecord()->end());
    // Compares the keys alone, so the values need no ordering of their own.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Record out;
    for (auto& [key, v] : entries)
        out.append(key, Sorted(v));
    return Value(std::move(out));
}

class FriendsManagerTest : public SaveServerTest {
protected:
    void SetUp() override {
        SaveServerTest::SetUp();
        // The return on a skip in the base SetUp leaves only that method, so the skip has to be
        // checked again here before anything is built on the server.
        if (IsSkipped())
            return;
        lua = std::make_shared<kestrel::LuaContext>("application");
        lua->openLibs();
        // The manager calls these two global functions by name. Each list becomes one text such as
        // "ok=u2,u3", and an empty list still leaves an entry, "vk=", so a call with no friends
        // differs from no call.
        run(R"(
            calls = {}
            resolved = 0
            function OnFriendsListUpdated(key, uids)
                calls[#calls + 1] = key .. '=' .. table.concat(uids, ',')
            end
            function OnFriendsProfilesResolved(p) profiles = p resolved = resolved + 1 end
        )");
        friends = std::make_unique<FriendsManager>(lua, service);
    }
    // The manager was built over `service`, so it goes before the base fixture takes the server
    // down. Resetting an empty pointer does nothing, which covers a skipped SetUp and the test
    // that drops the manager itself.
    void TearDown() override {
        friends.reset();
        SaveServerTest::TearDown();
    }
    void run(const std::string& source) {
        lua->loadString(source);
        lua->call(0, 0);
    }
    // Pops what getGlobal pushed, so the stack stays level even when awaitResolved polls this in
    // every frame.
    Value global(const std::string& name) {
        lua->getGlobal(name);
        Value v = lua->toValue(-1);
        lua->pop();
        return v;
    }
    std::string calls() { return kestrel::JsonText::compact(global("calls")); }
    // Runs frames until the scripts got that many resolutions.
    void awaitResolved(double count) {
        // The count is the total since SetUp and must match exactly, so a test that waits several
        // times passes a running total: 1, then 2, then 3.
        waitFor([&] { return global("resolved") == Value(count); });
    }
    std::string profilesJson() { return kestrel::JsonText::compact(Sorted(global("profiles"))); }
    // A failed ASSERT returns from this helper only; the calling test carries on and then fails at
    // its own comparison.
    void publish(const Value& data) {
        auto saved = settle(service.savePublic(auth(), PublicDataSnapshot::Make(data)));
        ASSERT_TRUE(saved->success);
    }

    std::shared_ptr<kestrel::LuaContext> lua;
    std::unique_ptr<FriendsManager> friends;
};

TEST_F(FriendsManagerTest, EachSourceRunsOnceForTheRequestsOfAFrameAndOnceMoreForThoseDuringARun) {
    auto vk = std::make_shared<HeldProvider>();
    auto ok = std::make_shared<HeldProvider>();
    friends->register_friends_provider("vk", vk);
    friends->register_friends_provider("ok", ok);
    // Both requests fall before the same frame, so they must merge into one query per source.
    friends->request_update();
    friends->request_update();
    frame(0);
    ASSERT_EQ(vk->queries.size(), 1u);
    ASSERT_EQ(ok->queries.size(), 1u);
    // Answers in the order the networks give them, an object's values taken as the uids.
    ok->queries[0]->resolve(Value(Record{{"a", "u2"}, {"b", "u3"}}));
    // The second source answers first and is reported first: the sources do not wait for each
    // other, and `calls` follows the order of the answers and not that of registration.
    frame(0);
    vk->queries[0]->resolve(Value(ValueArray{}));
    frame(0);
    EXPECT_EQ(calls(), R"(["ok=u2,u3","vk="])");

    // Requests while a run is under way: exactly one more run after it.
    friends->request_update();
    frame(0);
    ASSERT_EQ(vk->queries.size(), 2u);
    // Query 1 is still pending here, so these two requests may not start another query; they are
    // remembered together as a single further run.
    friends->request_update();
    friends->request_update();
    frame(0);
    EXPECT_EQ(vk->queries.size(), 2u);
    vk->queries[1]->resolve(Value(ValueArray{Value("u1")}));
    frame(0);
    frame(0);
    // The third query starts without a new request_update, once the answer of the second has been
    // delivered.
    ASSERT_EQ(vk->queries.size(), 3u);
    vk->queries[2]->resolve(Value(ValueArray{Value("u1")}));
    // Further frames show that the remembered request is used up: the count stays at 3.
    for (int i = 0; i < 3; ++i)
        frame(0);
    EXPECT_EQ(vk->queries.size(), 3u);
    // "ok" appears once because only its first query is ever answered.
    EXPECT_EQ(calls(), R"(["ok=u2,u3","vk=","vk=u1","vk=u1"])");
}

TEST_F(FriendsManagerTest, AFailedSourceIsLoggedWithoutACallAndTriesAgainOnTheNextRequest) {
    testing_support::LogCapture log;
    auto vk = std::make_shared<HeldProvider>();
    friends->register_friends_provider("vk", vk);
    // Three ways to fail: a rejection with a text, a list holding a number where a uid text is
    // needed, and a null in place of a list. The last two are successful answers that the manager
    // itself has to turn down.
    const std::pair<Value, const char*> failures[] = {
        {Value("vk not connected"), "Failed to resolve friensd: vk not connected"},
        {Value(ValueArray{Value(1)}),
         "Failed to resolve friensd: Error: friend uid is not a text: 1\n"},
        {Value(), "Failed to resolve friensd: Error: the friends answer is no list: null\n"},
    };
    for (size_t i = 0; i < std::size(failures); ++i) {
        friends->request_update();
        frame(0);
        // A failed run must not block its source, so each round has to add exactly one query.
        ASSERT_EQ(vk->queries.size(), i + 1);
        // The type of the table's value picks the route: a text rejects the promise, anything else
        // resolves it.
        if (failures[i].first.isString())
            vk->queries[i]->reject(failures[i].first);
        else
            vk->queries[i]->resolve(failures[i].first);
        frame(0);
        ASSERT_FALSE(log.at("warning").empty());
        EXPECT_EQ(log.at("warning").back().sender, "friends-vk");
        EXPECT_EQ(log.at("warning").back().text, failures[i].second);
    }
    EXPECT_EQ(calls(), "[]");
}

TEST_F(FriendsManagerTest, WithoutSourcesAnUpdateDoesNothing) {
    friends->request_update();
    frame(0);
    EXPECT_TRUE(friends->keys().empty());
    EXPECT_EQ(calls(), "[]");
}

// From tests/tools/friends_golden.py.
TEST_F(FriendsManagerTest, ProfilesDecodeAsTheGoldenTablesAndUnknownUidsMapToFalse) {
    // Each row pairs the data text of a stored record with the JSON of the whole table the scripts
    // should receive for both uids.
    const std::pair<const char*, const char*> cases[] = {
        {"eJyrVsrLTM7OS8xNVbJSKkmtKLFyzMtT0lFKLEssSSwCiqWn5pYl5qRamQMFc1LLUnOUrAyNagEJThIB",
         R"({"0123456789abcdef0123456789abcdef01234567":{"data":{"avatar":"gemvale:7","level":12,"nickname":"text:Ann"},"uid":"0123456789abcdef0123456789abcdef01234567"},"fedcba9876543210fedcba9876543210fedcba98":false})"},
        {"eJyrVsrLTM7OS8xNVbJSKkmtKLFyylfSUSouSSwpVrKqVirPzAPSxiCRotTEbCWrvNKcnFodpaTElPRUoEy0Unp"
         "+TgpQx4UtF7Ze2HuxRylWRykvvyQVqhIAUKcjEw==",
         R"({"0123456789abcdef0123456789abcdef01234567":{"data":{"badges":["gold","день"],"nickname":"text:Bo","stats":{"wins":3}},"uid":"0123456789abcdef0123456789abcdef01234567"},"fedcba9876543210fedcba9876543210fedcba98":false})"},
    };
    double done = 0;
    for (const auto& [data, table] : cases) {
        // The answer holds a record for kUid only, although both uids are requested; the missing
        // one must appear as false and not be left out.
        fake->answer("fetch_public",
                     Value(ValueArray{Value(Record{{"uid", kUid}, {"data", data}})}));
        friends->resolve_friends({kUid, kOther});
        awaitResolved(++done);
        EXPECT_EQ(profilesJson(), table);
    }
    // The server's own answer for one known uid of two.
    publish(Record{{"nickname", "text:Ann"}});
    // The uids go in reverse order this time. Sorting hides that in the table, so the order sent
    // to the server is checked on the call's arguments below.
    friends->resolve_friends({kOther, kUid});
    awaitResolved(++done);
    EXPECT_EQ(profilesJson(), std::string(R"({")") + kUid +
                                  R"(":{"data":{"nickname":"text:Ann"},"uid":")" + kUid +
                                  R"("},")" + kOther + R"(":false})");
    EXPECT_EQ(kestrel::JsonText::compact(*fake->calls().back().args.find("uids")),
              std::string(R"([")") + kOther + R"(",")" + kUid + R"("])");
}

TEST_F(FriendsManagerTest, AFailedFetchGivesFalseForEveryUidAndADamagedRecordOnlyForItsOwn) {
    testing_support::LogCapture log;
    // Here the fetch as a whole is refused, so no uid has a record, yet the scripts still get
    // their one answer with an entry for each uid.
    fake->refuse("fetch_public", testing_support::ScriptedService::Code("unavailable"));
    friends->resolve_friends({kUid, kOther});
    awaitResolved(1);
    EXPECT_EQ(profilesJson(),
              std::string(R"({")") + kUid + R"(":false,")" + kOther + R"(":false})");
    ASSERT_FALSE(log.at("info").empty());
    EXPECT_EQ(log.at("info").back().tmpl, "friends resolution failed: $(err)");

    // Encoded from a real snapshot, so the other record is the only damaged one in the answer.
    const std::string good =
        kestrel::Base64::encode(PublicDataSnapshot::Make(Record{{"n", 1}}).data);
    fake->answer("fetch_public",
                 Value(ValueArray{Value(Record{{"uid", kOther}, {"data", "not base64!"}}),
                                  Value(Record{{"uid", kUid}, {"data", good}})}));
    friends->resolve_friends({kOther, kUid});
    awaitResolved(2);
    EXPECT_EQ(profilesJson(), std::string(R"({")") + kUid + R"(":{"data":{"n":1},"uid":")" + kUid +
                                  R"("},")" + kOther + R"(":false})");
    bool named = false;
    // Searches all warnings instead of the last one, so the order of other lines does not matter;
    // the uid has to stand in the finished text.
    for (const auto& line : log.at("warning"))
        named = named || (line.sender == "friends" &&
                          line.tmpl == "the public profile of $(uid) cannot be read: $(err)" &&
                          line.text.find(kOther) != std::string::npos);
    EXPECT_TRUE(named);
}

TEST_F(FriendsManagerTest, AnswersAfterTheScriptsWentAreDropped) {
    auto vk = std::make_shared<HeldProvider>();
    friends->register_friends_provider("vk", vk);
    friends->request_update();
    frame(0);
    fake->stall("fetch_public");
    friends->resolve_friends({kUid});
    // Waits until the fetch has reached the server, so that both the provider's query and the
    // profile request are under way when the context is disposed.
    waitFor([&] { return fake->count("fetch_public") == 1; });
    lua->disposeContext();
    vk->queries[0]->resolve(Value(ValueArray{Value("u1")}));
    fake->release("fetch_public");
    // Nothing reaches the disposed context, and the manager may go meanwhile.
    friends.reset();
    // Leaves time for the released server answer to arrive after both the context and the manager
    // are gone.
    runFor(0.5);
    EXPECT_TRUE(lua->disposed());
}

}  // namespace
}  // namespace match3::testing
