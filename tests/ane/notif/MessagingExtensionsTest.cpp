// The "firebase" and "notification" contexts over the scripted native half: shared token
// queries, the payload bytes and their SHA-1 against tests/tools/portal_auth_golden.py, and
// the refusal of texts the payload cannot hold.
#include <gtest/gtest.h>

#include "../ScriptedContextTest.h"
#include "ane/IFirebase.h"
#include "ane/INotifications.h"
#include "crypto/SHA1.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// Covers push messaging in two halves: token queries and new-token notices on "firebase", and the
// binary update sent to "notification". Token answers are injected with emit and reach the waiting
// callbacks at once. Notification updates go the other way: the C++ side packs the name, the flag
// and the records into bytes, hashes them and passes both to the native call. The hasher is handed
// over in initialize, so the notification tests start from the notifications() helper.
const char* const MessagingScript = R"({"contexts": {
    "firebase": {"answers": {"initialize": [{"value": null}], "query_token": [{"value": null}]}},
    "notification": {"answers": {"initialize": [{"value": null}], "update": [{"value": null}],
                                 "create_channel": [{"value": null}]}}
}})";

class MessagingExtensionsTest : public ane_testing::ScriptedContextTest {
protected:
    MessagingExtensionsTest() { install(MessagingScript); }

    // The notification context, initialised with the SHA-1 hasher of the notifications service.
    std::shared_ptr<INotifications> notifications() {
        // Both callbacks stay in C++, and the recorded native call is a bare "initialize()". The
        // digests checked below come from this hasher.
        auto context = TessaroANE::Instance().getNotifications();
        context->initialize([](const std::string&) {},
                            [](const std::vector<uint8_t>& bytes) {
                                return SHA1::hexDigest(std::span<const uint8_t>(bytes));
                            });
        return context;
    }
};

TEST_F(MessagingExtensionsTest, OneTokenQueryAnswersEveryWaitingCallbackInOrder) {
    auto firebase = TessaroANE::Instance().getFirebase();
    std::vector<std::string> heard;
    auto note = [&](const char* who) {
        // who is captured by value because the returned callback runs after note has returned.
        // heard lives in the test body, so a reference to it is enough.
        return [&heard, who](bool ok, const std::string& value) {
            heard.push_back(std::string(who) + (ok ? " ok " : " failed ") + value);
        };
    };
    firebase->queryToken(note("a"));
    firebase->queryToken(note("b"));
    firebase->queryToken([&](bool ok, const std::string& value) {
        heard.push_back(std::string("c") + (ok ? " ok " : " failed ") + value);
        // Added while the answer is handed out: a query of its own.
        firebase->queryToken(note("d"));
    });
    // Three callbacks are waiting, but there has been a single native query: "b" and "c" joined
    // the one that "a" started.
    EXPECT_EQ(native->callNames("firebase"), std::vector<std::string>{"query_token"});
    emit("firebase", "token_ok", "tok-1");
    EXPECT_EQ(heard, (std::vector<std::string>{"a ok tok-1", "b ok tok-1", "c ok tok-1"}));
    // "d" was added during the handout, so it did not get "tok-1". It caused the second native
    // query instead.
    EXPECT_EQ(native->callNames("firebase"),
              (std::vector<std::string>{"query_token", "query_token"}));
    emit("firebase", "token_error", "SERVICE_NOT_AVAILABLE");
    EXPECT_EQ(heard.back(), "d failed SERVICE_NOT_AVAILABLE");
    // Four entries in all: the error answered "d" alone, and nobody was called twice.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(MessagingExtensionsTest, NewTokensReachTheOneCallbackWhenSet) {
    auto firebase = TessaroANE::Instance().getFirebase();
    std::vector<std::string> logged;
    firebase->initialize([&](const std::string& m) { logged.push_back(m); }, nullptr,
                         "com.zandol.gemvale");
    // No callback is set yet. The token is neither logged nor kept for the callbacks set below.
    emit("firebase", "new_token", "unheard");
    std::vector<std::string> tokens;
    firebase->onNewToken([&](const std::string& t) { tokens.push_back("first " + t); });
    // Setting a callback replaces the earlier one, so "first" hears nothing.
    firebase->onNewToken([&](const std::string& t) { tokens.push_back("second " + t); });
    emit("firebase", "new_token", "tok-2");
    // The ready callback was given as nullptr, and "init" still logs without calling it.
    emit("firebase", "init", "");
    emit("firebase", "odd", "x");
    EXPECT_EQ(tokens, std::vector<std::string>{"second tok-2"});
    EXPECT_EQ(logged, (std::vector<std::string>{"initialized",
                                                "unknown status dispatched: 'odd' with 'x'"}));
    EXPECT_EQ(calls("firebase").front(), R"(initialize("com.zandol.gemvale"))");
}

TEST_F(MessagingExtensionsTest, UpdatesSendTheDigestAndTheGoldenPayload) {
    auto context = notifications();
    context->createChannel("others");
    context->createChannel("daily");
    context->update("Ann", true, {});
    // In the second expected payload, 0000 is the empty name, 00 the flag and 00000001 the record
    // count. The texts follow as two-byte lengths with their bytes, so 000161 is "a". Then come
    // the numbers 1 to 4 in four bytes each, high byte first, and four zero bytes at the end.
    context->update("", false, {NotificationRecord{"a", "b", "c", "d", 1, 2, 3, 4}});
    context->update("", false, {});
    // The golden payloads and digests of tests/tools/portal_auth_golden.py; the second update
    // does not carry the first, the third (empty list) is the name, the flag and the count 0.
    EXPECT_EQ(
        calls("notification"),
        (std::vector<std::string>{
            "initialize()", R"(create_channel("others"))", R"(create_channel("daily"))",
            R"(update("725ec0e4260c729a883a97e0454d3cbb14e57e3a", <0003416e6e0100000000>))",
            R"(update("5d6fcac525d385e2709a604173e2b25fd3e57eb8", )"
            R"(<000000000000010001610001620001630001640000000100000002000000030000000400000000>))",
            R"(update("77ce0377defbd11b77b1f4ad54ca40ea5ef28490", <00000000000000>))"}));
}

TEST_F(MessagingExtensionsTest, ATextThePayloadCannotHoldIsRefusedAndNothingIsSent) {
    auto context = notifications();
    // Text lengths take two bytes in the payload, so 65535 is the largest that fits. This is one
    // more.
    const std::string tooLong(65536, 'x');
    struct Case {
        std::string name;
        std::vector<NotificationRecord> records;
        const char* error;
    };
    // The message locates the bad text: records count from 0, so the fault in the second record is
    // "record 1". An overlong player name is reported without a record number.
    const std::vector<Case> cases = {
        {tooLong, {}, "notification player name is 65536 bytes, more than 65535"},
        {"Ann",
         {NotificationRecord{"a", "b", "c", "d"}, NotificationRecord{"a", "b", "c", tooLong}},
         "notification record 1: notification text is 65536 bytes, more than 65535"},
        {"Ann",
         {NotificationRecord{"a", tooLong, "c", "d"}},
         "notification record 0: notification collapseID is 65536 bytes, more than 65535"},
    };
    for (const Case& c : cases) {
        try {
            context->update(c.name, false, c.records);
            // Reached just when update did not throw, so a text that was wrongly accepted fails
            // the test.
            ADD_FAILURE() << c.error;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // Nothing went out, even in the case whose first record was valid: the whole payload is
    // checked before the native call.
    EXPECT_EQ(native->callNames("notification"), std::vector<std::string>{"initialize"});
    // 65,535 bytes still fit.
    context->update(std::string(65535, 'y'), false, {});
    EXPECT_EQ(native->callNames("notification").back(), "update");
}

}  // namespace
}  // namespace kestrel
