// The push-token service's own instance takes its context from the extension facade: over the
// scripted native half its queries reach "query_token"; without an extension it has none.
#include <gtest/gtest.h>

#include "ane/ScriptedContextTest.h"
#include "match3/service/push/Firebase.h"

namespace match3 {
namespace {

class FirebaseInstanceTest : public ane_testing::ScriptedContextTest {
protected:
    // The instance is shared by the whole process, so it is cleared before a test, making
    // Instance() build anew from whatever extension that test installs, and cleared again
    // afterwards so that its context does not carry over.
    FirebaseInstanceTest() { Firebase::SetInstanceForTesting(nullptr); }
    ~FirebaseInstanceTest() override { Firebase::SetInstanceForTesting(nullptr); }
};

TEST_F(FirebaseInstanceTest, TheInstanceAsksTheFacadeForItsContext) {
    install(R"({"contexts": {"firebase": {"answers": {"initialize": [{"value": null}],
                                                      "query_token": [{"value": null}]}}}})");
    Firebase& firebase = Firebase::Instance();
    ASSERT_TRUE(firebase.hasContext());
    auto token = watch(firebase.queryToken());
    // The native query goes out on a frame, not inside queryToken(), so a frame must pass before
    // the scripted answer is emitted, and another to settle the promise.
    frame();
    emit("firebase", "token_ok", "tok-1");
    frame();
    EXPECT_EQ(native->callNames("firebase"),
              (std::vector<std::string>{"initialize", "query_token"}));
    ASSERT_TRUE(token->success);
    EXPECT_EQ(token->value, kestrel::Value("tok-1"));
}

TEST_F(FirebaseInstanceTest, WithoutAnExtensionThereIsNoContext) {
    kestrel::platform::NativeExtension::install(nullptr);
    EXPECT_FALSE(Firebase::Instance().hasContext());
}

TEST_F(FirebaseInstanceTest, AContextThatCannotOpenLeavesTheRunWithoutOne) {
    install(R"({"contexts": {"firebase": {"open_error": "no Play services"}}})");
    EXPECT_FALSE(Firebase::Instance().hasContext());
    // A failed open is reported once, and Instance() still returns an object that can be asked
    // about its context.
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text,
              "The Firebase context cannot be opened: no Play services; no push token on this run");
}

}  // namespace
}  // namespace match3
