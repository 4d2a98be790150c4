/*
 * Runs the save service's client calls against the fake server and checks both directions: the
 * arguments that arrive there, and the result object or rejection that each answer becomes. Most
 * tests script an answer or a refused token, settle the returned promise and compare a short text
 * made from the outcome. Calls given the Authorization can get a new token after a refusal, while
 * a commit is given one token and cannot. One test leaves the answers to the fake's own hash
 * chain, which pins the rules the other save tests lean on.
 */
#include "match3/service/save/SaveService.h"

#include <gtest/gtest.h>

#include "SaveServerRig.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/PublicDataSnapshot.h"
#include "match3/service/save/SavePatch.h"
#include "match3/service/save/SaveResult.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SaveSnapshot.h"
#include "server/ServerCall.h"
#include "support/LogCapture.h"

namespace match3::testing {
namespace {

using kestrel::ByteArray;
using kestrel::Record;
using kestrel::Value;

// Makes a missing hash or device visible in the compared texts, as in "conflict none".
std::string text(const std::optional<std::string>& value) {
    return value ? *value : "none";
}

// Adds helpers that script one answer and settle one call with fixed arguments, so the table tests
// vary nothing but the server's answer.
class SaveServiceTest : public SaveServerTest {
protected:
    // The outcome of a commit with the answer scripted, as "status hash" or the reason.
    std::string commitWith(const Value& answer) {
        fake->answer("commit", answer);
        auto o = settle(service.doSave(auth().getToken(), "device-a", "parent-1", "hash-2",
                                       ByteArray::fromString("bytes")));
        if (!o->success)
            return "rejected: " + messageOf(o->value);
        // A value of another type gives "no result", which matches no expected text and so fails
        // the comparison without reading through null.
        const auto result = o->value.objectAs<SaveResult>();
        return result ? result->status + " " + text(result->hash) : "no result";
    }
    // The outcome of a read with the answer scripted.
    std::shared_ptr<promise_testing::Outcome> readWith(const Value& answer) {
        fake->answer("read", answer);
        return settle(service.fetch(auth(), "device-a", std::string("parent-1")));
    }
};

// The server's "same_device" becomes "same_device_override" in the result, and the other accepted
// statuses keep their names. A conflict carries the hash the server holds and may come without
// one. Status names are case-sensitive, so "OK" is refused. Where the type of the answer or of a
// field is wrong, the message names it.
TEST_F(SaveServiceTest, CommitAnswersBecomeSaveResultsOrTheirErrors) {
    const struct {
        Value answer;
        std::string outcome;
    } cases[] = {
        {Record{{"status", "ok"}, {"hash", "hash-2"}}, "ok hash-2"},
        {Record{{"status", "not_modified"}, {"hash", "hash-2"}}, "not_modified hash-2"},
        {Record{{"status", "same_device"}, {"hash", "hash-2"}}, "same_device_override hash-2"},
        {Record{{"status", "conflict"}, {"hash", "cloud-7"}}, "conflict cloud-7"},
        {Record{{"status", "conflict"}}, "conflict none"},
        {nullptr, "rejected: invalid save response"},
        {Record{}, "rejected: invalid save response"},
        {Record{{"status", "OK"}, {"hash", "hash-2"}}, "rejected: invalid save response"},
        {Value("ok"), "rejected: invalid save response: the answer is String, not a record"},
        {Record{{"status", "ok"}, {"hash", 5}},
         "rejected: invalid save response: \"hash\" is Number, not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kestrel::JsonText::compact(c.answer));
        EXPECT_EQ(commitWith(c.answer), c.outcome);
    }
    // The named list keeps the args reference below valid. The first call is enough, because each
    // case sends the same arguments.
    const auto calls = fake->calls();
    ASSERT_FALSE(calls.empty());
    const Record& args = calls.front().args;
    EXPECT_EQ(calls.front().method, "commit");
    EXPECT_EQ(*args.find("parent"), Value("parent-1"));
    EXPECT_EQ(*args.find("hash"), Value("hash-2"));
    EXPECT_EQ(*args.find("device_id"), Value("device-a"));
    EXPECT_EQ(*args.find("data"), Value(kestrel::Base64::encode(ByteArray::fromString("bytes"))));
    EXPECT_EQ(*args.find("token"), Value(auth().getToken()->getToken()));
    // A malformed answer is not taken for a refused token, so no new one is requested.
    EXPECT_EQ(fake->auth.count("refresh_auth_token"), 0u);
}

// doSave gets only the token and not the Authorization, so it has no way to ask for another. The
// caller must see the invalid token error and decide.
TEST_F(SaveServiceTest, ACommitWithARefusedTokenRejectsWithInvalidTokenAndIsNotRunAgain) {
    fake->refuseToken("commit");
    auto o = settle(service.doSave(auth().getToken(), "device-a", std::nullopt, "hash-2",
                                   ByteArray::fromString("bytes")));
    ASSERT_FALSE(o->success);
    EXPECT_TRUE(kestrel::ServerCall::IsInvalidToken(o->value));
    EXPECT_EQ(fake->count("commit"), 1u);
    // An absent parent is sent as an explicit null, not left out of the arguments.
    EXPECT_EQ(*fake->calls().front().args.find("parent"), Value(nullptr));
}

// A null answer means there is no save and becomes the status "empty". Only "ok" needs data, and
// there both missing data and text that is not Base64 are refused. "conflict" is an answer to
// commits and is not valid for a read.
TEST_F(SaveServiceTest, ReadAnswersBecomeFetchResultsOfTheTokensAccount) {
    const ByteArray bytes = SaveSerializer::SerializeObject(Record{{"level", 12}});
    const std::string data = kestrel::Base64::encode(bytes);
    const struct {
        Value answer;
        std::string outcome;
        bool hasData;
    } cases[] = {
        {nullptr, "empty none none", false},
        {Record{{"status", "not_modified"}, {"hash", "h1"}, {"device_id", "dev-b"}},
         "not_modified h1 dev-b", false},
        {Record{{"status", "same_device"}, {"hash", "h1"}, {"device_id", "device-a"}},
         "same_device h1 device-a", false},
        {Record{{"status", "ok"}, {"hash", "h1"}, {"device_id", "dev-b"}, {"data", data}},
         "ok h1 dev-b", true},
        {Record{{"status", "ok"}, {"hash", "h1"}, {"device_id", "dev-b"}},
         "rejected: invalid fetch response: \"data\" is missing", false},
        {Record{{"status", "ok"}, {"hash", "h1"}, {"data", "not base64!"}},
         "rejected: invalid fetch response: \"data\" is no Base64 text", false},
        {Record{{"status", "conflict"}, {"hash", "h1"}}, "rejected: invalid fetch response", false},
        {Value(true), "rejected: invalid fetch response: the answer is Boolean, not a record",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        auto o = readWith(c.answer);
        if (!o->success) {
            // The message begins so (Base64's own reason may follow in parentheses).
            const std::string prefix = "rejected: ";
            // Stops here if the call was rejected although the case expects a result.
            ASSERT_EQ(c.outcome.rfind(prefix, 0), 0u) << messageOf(o->value);
            const std::string expected = c.outcome.substr(prefix.size());
            EXPECT_EQ(messageOf(o->value).substr(0, expected.size()), expected);
            continue;
        }
        const auto result = o->value.objectAs<FetchResult>();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status + " " + text(result->hash) + " " + text(result->deviceID),
                  c.outcome);
        // None of the answers holds a uid, so it has to come from the account the call was made
        // with.
        EXPECT_EQ(result->uid, kUid);
        const auto snapshot = result->toSnapshot();
        EXPECT_EQ(snapshot->uid, std::optional<std::string>(kUid));
        // Parent and own hash are both the fetched hash; for the status "empty" both stay unset.
        EXPECT_EQ(snapshot->parentHash, result->hash);
        EXPECT_EQ(snapshot->hash, result->hash);
        EXPECT_EQ(snapshot->data.has_value(), c.hasData);
        if (c.hasData) {
            EXPECT_EQ(snapshot->data->bytes(), bytes.bytes());
        }
    }
    // Copied out, so it does not depend on how long the list returned by calls() lives.
    const Record args = fake->calls().front().args;
    // The hash passed to fetch goes out as "hash", whereas a commit sends its parent as "parent".
    EXPECT_EQ(*args.find("hash"), Value("parent-1"));
    EXPECT_EQ(*args.find("device_id"), Value("device-a"));
}

// One refusal gives 2 reads, the second with a new token, and succeeds. Three refusals use up all
// 3 runs, and the call rejects with the last refusal.
TEST_F(SaveServiceTest, AReadWithARefusedTokenRunsAgainWithANewTokenAtMostThreeTimes) {
    for (const int refusals : {1, 3}) {
        SCOPED_TRACE(refusals);
        fake->refuseToken("read", refusals);
        // The fake's count goes on across both rounds, so each round is measured from its own
        // start.
        const size_t before = fake->count("read");
        auto o = settle(service.fetch(auth(), "device-a", std::nullopt));
        EXPECT_EQ(fake->count("read") - before, 3u - (refusals == 1 ? 1u : 0u));
        EXPECT_EQ(o->success, refusals == 1);
        if (!o->success) {
            EXPECT_TRUE(kestrel::ServerCall::IsInvalidToken(o->value));
        }
    }
}

// Reading with a bare token passes no Authorization, and the result is just the parsed player
// object in a SaveSnapshot. The hash goes out as null, so there is nothing the server could call
// unmodified.
TEST_F(SaveServiceTest, ForeignReadsGiveThePlayerObjectNullOrTheTextInvalidResponse) {
    const ByteArray bytes = SaveSerializer::SerializeObject(Record{{"coins", 40}});
    fake->answer("read", Record{{"status", "ok"},
                                {"hash", "h"},
                                {"device_id", "d"},
                                {"data", kestrel::Base64::encode(bytes)}});
    auto found = settle(service.fetchWithToken("their-token"));
    ASSERT_TRUE(found->success);
    const auto snapshot = found->value.objectAs<SaveSnapshot>();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(kestrel::JsonText::compact(snapshot->data), R"({"coins":40})");
    const Record args = fake->calls().back().args;
    EXPECT_EQ(*args.find("token"), Value("their-token"));
    EXPECT_EQ(*args.find("hash"), Value(nullptr));
    EXPECT_EQ(*args.find("device_id"), Value(""));

    // An account without a save is a success holding null, not an error.
    fake->answerNull("read");
    auto none = settle(service.fetchWithToken("their-token"));
    ASSERT_TRUE(none->success);
    EXPECT_TRUE(none->value.isNull());

    // "not_modified" brings no data and is refused here, though fetch accepts it.
    for (const Value& answer :
         {Value(Record{{"status", "not_modified"}, {"hash", "h"}}), Value("ok")}) {
        fake->answer("read", answer);
        auto bad = settle(service.fetchWithToken("their-token"));
        ASSERT_FALSE(bad->success);
        // The rejection is a plain text value and not an error object, so it is compared directly
        // and without messageOf.
        EXPECT_EQ(bad->value, Value("invalid response"));
    }
}

// Patch data is Base64 of plain JSON with no zlib layer, unlike save data and public data.
TEST_F(SaveServiceTest, PatchesAreReadFromUncompressedJsonAndConsumedByHash) {
    fake->addPatch(kUid, "patch-1", Record{{"gift", Record{{"coins", 100}}}});
    auto got = settle(service.get_patch(auth()));
    ASSERT_TRUE(got->success) << messageOf(got->value);
    const auto patch = got->value.objectAs<SavePatch>();
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->hash, "patch-1");
    EXPECT_EQ(kestrel::JsonText::compact(patch->data), R"({"gift":{"coins":100}})");

    // The patch is gone from the server after this, so the next get_patch succeeds with null.
    auto consumed = settle(service.consume_patch(auth(), *patch));
    ASSERT_TRUE(consumed->success);
    EXPECT_EQ(fake->patchCount(kUid), 0u);
    auto none = settle(service.get_patch(auth()));
    ASSERT_TRUE(none->success);
    EXPECT_TRUE(none->value.isNull());

    // The single byte "{" decodes properly but ends too early, so the parser stops at byte 1, and
    // the message names the field that was wrong.
    fake->answer(
        "get_patch",
        Record{{"hash", "p"}, {"data", kestrel::Base64::encode(ByteArray::fromString("{"))}});
    auto bad = settle(service.get_patch(auth()));
    ASSERT_FALSE(bad->success);
    EXPECT_EQ(
        messageOf(bad->value).rfind("invalid patch response: \"data\" invalid JSON at byte 1", 0),
        0u)
        << messageOf(bad->value);
}

// A refused token is replaced by a new query; a server refusing every token is not asked
// for ever.
TEST_F(SaveServiceTest, TokenCallsQueryANewTokenAfterARefusalAndGiveUpAfterThreeRuns) {
    // One refusal costs one token refresh and a second run of the call.
    fake->refuseToken("get_patch", 1);
    auto once = settle(service.get_patch(auth()));
    EXPECT_TRUE(once->success);
    EXPECT_EQ(fake->count("get_patch"), 2u);
    EXPECT_EQ(fake->auth.count("refresh_auth_token"), 1u);

    // Five refusals are more than the client may use up, so the count of 3 shows its own limit and
    // not the fake running out of refusals.
    fake->refuseToken("consume_patch", 5);
    SavePatch patch;
    patch.hash = "p";
    // Created just before the failing call, so the warning expected below cannot come from the
    // earlier refusal.
    testing_support::LogCapture capture;
    auto always = settle(service.consume_patch(auth(), patch));
    ASSERT_FALSE(always->success);
    EXPECT_TRUE(kestrel::ServerCall::IsInvalidToken(always->value));
    EXPECT_EQ(fake->count("consume_patch"), 3u);
    // The call that gives up says so, once.
    ASSERT_EQ(capture.at("warning").size(), 1u);
    EXPECT_EQ(capture.at("warning")[0].text,
              "The server refused the token 3 times; the call gives up");
}

TEST_F(SaveServiceTest, PublicDataIsUploadedWithItsHashAndFetchedAsTheServerAnswers) {
    const PublicDataSnapshot data = PublicDataSnapshot::Make(Record{{"name", "Ann"}, {"level", 3}});
    auto saved = settle(service.savePublic(auth(), data));
    ASSERT_TRUE(saved->success) << messageOf(saved->value);
    // The server keeps the uploaded text as it came: Base64 of the packed bytes.
    EXPECT_EQ(fake->publicData(kUid), kestrel::Base64::encode(data.data));

    auto profiles = settle(service.fetchPublicProfiles({kUid, "unknown-uid"}));
    ASSERT_TRUE(profiles->success);
    ASSERT_TRUE(profiles->value.isArray());
    // An unknown uid gets no entry, so callers must match profiles by uid and not by position in
    // the request.
    ASSERT_EQ(profiles->value.asArray()->size(), 1u);
    const Record& entry = *profiles->value.asArray()->front().asRecord();
    EXPECT_EQ(*entry.find("uid"), Value(kUid));
    const Value unpacked =
        PublicDataSnapshot::Unpack(kestrel::Base64::decode(entry.find("data")->asString()));
    EXPECT_EQ(kestrel::JsonText::compact(unpacked), R"({"level":3,"name":"Ann"})");
    // Both uids were sent, so the unknown one was left out by the server and not by the client.
    EXPECT_EQ(kestrel::JsonText::compact(*fake->calls().back().args.find("uids")),
              std::string("[\"") + kUid + "\",\"unknown-uid\"]");
}

// The stand-in's chain, through the client: commits only on the current hash, a device may
// replace its own save, reads by parent hash and device.
TEST_F(SaveServiceTest, TheFakeServerKeepsOneHashChainPerAccount) {
    // The hash text doubles as the data, because the chain's rules look at parent, hash and
    // device. A null parent means a first save.
    const auto commit = [&](const char* device, const char* parent, const char* hash) {
        auto o = settle(service.doSave(auth().getToken(), device,
                                       parent ? std::optional<std::string>(parent) : std::nullopt,
                                       std::string(hash), ByteArray::fromString(hash)));
        const auto result = o->value.objectAs<SaveResult>();
        return result ? result->status + " " + text(result->hash) : messageOf(o->value);
    };
    EXPECT_EQ(commit("dev-a", nullptr, "h1"), "ok h1");
    EXPECT_EQ(commit("dev-a", "h1", "h2"), "ok h2");
    // The parent h1 is out of date, as h2 is current, and dev-b did not write h2. The commit is
    // refused and the current hash is returned.
    EXPECT_EQ(commit("dev-b", "h1", "h3"), "conflict h2");
    // The parent is just as old, but dev-a wrote h2 itself, so it may replace its own save.
    EXPECT_EQ(commit("dev-a", "h1", "h4"), "same_device_override h4");
    // The hash sent is already the current one, so this is no conflict in spite of the old parent,
    // and nothing is stored.
    EXPECT_EQ(commit("dev-b", "h2", "h4"), "not_modified h4");
    EXPECT_EQ(commit("dev-b", "h4", "h5"), "ok h5");
    std::vector<std::string> hashes;
    for (const auto& c : fake->chain(kUid))
        hashes.push_back(c.parent + ">" + c.hash + "@" + c.deviceId);
    // Four of the six commits left an entry; the conflict and the unmodified one did not. h2 stays
    // in the list after h4 replaced it, and both name h1 as parent. h4 still belongs to dev-a,
    // although dev-b sent it again.
    EXPECT_EQ(hashes,
              (std::vector<std::string>{">h1@dev-a", "h1>h2@dev-a", "h1>h4@dev-a", "h4>h5@dev-b"}));

    const auto read = [&](const char* device, const char* hash) {
        auto o = settle(service.fetch(auth(), device, std::string(hash)));
        const auto result = o->value.objectAs<FetchResult>();
        return result ? result->status + " " + text(result->hash) + " " + text(result->deviceID)
                      : messageOf(o->value);
    };
    // The head is now h5, written by dev-b. An equal hash gives "not_modified" for either device;
    // with the older h4, the writer gets "same_device" and another device gets "ok".
    EXPECT_EQ(read("dev-a", "h5"), "not_modified h5 dev-b");
    EXPECT_EQ(read("dev-b", "h4"), "same_device h5 dev-b");
    EXPECT_EQ(read("dev-a", "h4"), "ok h5 dev-b");
}

TEST_F(SaveServiceTest, WithoutAnAddressEveryCallIsRefusedNamingIt) {
    // The fixture's own service is already configured, so a separate one with default settings is
    // needed.
    SaveService unconfigured{SaveService::Settings{}};
    auto o = settle(unconfigured.fetchWithToken("t"));
    ASSERT_FALSE(o->success);
    // The refusal arrives as a rejected promise, and it names the server method "read", not the
    // client's fetchWithToken.
    EXPECT_EQ(messageOf(o->value), "the save service has no server address (call \"read\")");
}

}  // namespace
}  // namespace match3::testing
