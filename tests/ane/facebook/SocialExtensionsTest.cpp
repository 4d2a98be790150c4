// The "facebook", "vk" and "ok" contexts over the scripted native half: tokens and profiles
// from the native JSON, graph requests and their status, the login events, the lifecycle
// calls after "init", and the [key, value] pairs of VK and OK requests.
#include <gtest/gtest.h>

#include "../ScriptedContextTest.h"
#include "ane/IOK.h"
#include "ane/IVK.h"
#include "ane/facebook/FacebookExtension.h"
#include "ane/facebook/event/FacebookEvents.h"
#include "lifecycle/Application.h"

namespace kestrel {
namespace {

// Checks how three social contexts turn native answers into C++ values and C++ arguments into
// native calls. Some answers return directly from the call, others reach a callback through emit,
// and the "later" entries resolve a future once frame has run. Much of the native data is JSON
// held as text inside this JSON, which is why the quotes are escaped. Answers listed under one
// name are consumed in order, so the order of calls in a test decides which case it meets.
const char* const SocialScript = R"({"contexts": {
    "facebook": {"answers": {
        "initialize": [{"value": null}],
        "login": [{"value": null}],
        "lifecycle": [{"value": null}],
        "getAccessToken": [{"value": "{\"token\": null}"},
                           {"value": "{\"token\": {\"uid\": \"42\", \"token\": \"t\", \"expired\": true}}"},
                           {"value": "not json"}],
        "getMyProfile": [{"value": "{\"profile\": {\"id\": \"42\", \"first_name\": \"Ann\", \"granted_permissions\": \"\", \"declined_permissions\": \"a,b\"}}"}],
        "graph": [{"value": 5}, {"value": null}]
    }},
    "vk": {"answers": {
        "get_token": [{"value": "null"}, {"value": "{\"uid\": 7, \"token\": \"vk-t\"}"}],
        "request": [{"later": {"after": 1, "status": 1, "format": 1, "data": "{\"response\": []}"}}],
        "login": [{"later": {"after": 1, "status": 1, "format": 0, "data": ""}}]
    }},
    "ok": {"answers": {
        "get_token": [{"later": {"after": 1, "status": 1, "format": 1, "data": "null"}}],
        "login": [{"later": {"after": 1, "status": 0, "format": 0, "data": "canceled"}}],
        "request": [{"later": {"after": 1, "status": 1, "format": 1, "data": "{}"}}]
    }}
}})";

class SocialExtensionsTest : public ane_testing::ScriptedContextTest {
protected:
    SocialExtensionsTest() { install(SocialScript); }
};

TEST_F(SocialExtensionsTest, TokensAndProfilesComeFromTheNativeJson) {
    auto facebook = TessaroANE::Instance().getFacebook();
    // The three scripted answers are met in turn: a null token, a full one, and text that is not
    // JSON. The first and last both give an empty optional, so unreadable text does not throw.
    EXPECT_EQ(facebook->getAccessToken(), std::nullopt);
    const auto token = facebook->getAccessToken();
    // ASSERT stops the test here, because the next lines dereference the optional.
    ASSERT_TRUE(token);
    EXPECT_EQ(token->uid, "42");
    EXPECT_EQ(token->token, "t");
    EXPECT_TRUE(token->expired);
    EXPECT_EQ(facebook->getAccessToken(), std::nullopt);
    const auto profile = facebook->getMyProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->firstName, "Ann");
    // The scripted profile has no last name, and a missing text field reads as empty.
    EXPECT_EQ(profile->lastName, "");
    // Empty, missing and two names.
    EXPECT_TRUE(profile->granted.empty());
    EXPECT_TRUE(profile->expired.empty());
    // "a,b" is split at the comma into two names, while the empty text above gives no names and
    // not one empty name.
    EXPECT_EQ(profile->declined, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SocialExtensionsTest, AGraphStatusCallsItsCallbackOnceAndARefusalComesLater) {
    auto facebook = TessaroANE::Instance().getFacebook();
    std::vector<std::string> heard;
    facebook->graph("/me/friends", "GET", Record{{"limit", 2}}, [&](bool ok, const Value& data) {
        // The data need not be a record, so it is checked before the lookup. A missing "a" shows
        // up as "?" and does not crash the test.
        const Value* a = data.isRecord() ? data.asRecord()->find("a") : nullptr;
        heard.push_back(std::string(ok ? "ok " : "failed ") + (a ? a->asString() : "?"));
    });
    // The parameters travel as JSON text, and the method moves from second place in the C++ call
    // to last place in the native one.
    EXPECT_EQ(calls("facebook").back(), R"(graph("/me/friends", "{"limit":2}", "GET"))");
    // The status reads as request id, success flag and JSON body. Id 5 is what the script answered
    // to this graph call, and 1 means success. The colon inside "x:y" shows that the body is not
    // split any further.
    emit("facebook", "graph", R"(5:1:{"a": "x:y"})");
    // The callback for id 5 went with the first status, so this repeat finds nothing to call and
    // the list keeps one entry.
    emit("facebook", "graph", R"(5:1:{"a": "again"})");
    EXPECT_EQ(heard, std::vector<std::string>{"ok x:y"});

    Value refused;
    // The second scripted answer is null and not an id, which means the request was refused and no
    // status will follow for it.
    facebook->graph("/bad", "POST", Record{}, [&](bool ok, const Value& data) {
        EXPECT_FALSE(ok);
        refused = data;
    });
    // Still undefined right after the call: the refusal is not reported from inside graph, so a
    // caller can finish its own setup first. The next frame delivers it.
    EXPECT_TRUE(refused.isUndefined());
    frame();
    EXPECT_EQ(refused, Value("bad request"));
}

TEST_F(SocialExtensionsTest, LifecycleCallsWaitForInit) {
    auto facebook = TessaroANE::Instance().getFacebook();
    std::vector<std::string> logged;
    int ready = 0;
    facebook->initialize(
        "fb-app", [&](const std::string& m) { logged.push_back(m); }, [&] { ++ready; });
    // This change comes before the "init" status and is dropped. The final list has no "resume",
    // so it is not made up for later either.
    Application::Instance().setState(ApplicationState::Active);
    EXPECT_EQ(calls("facebook"), std::vector<std::string>{R"(initialize("fb-app"))"});
    // From here on, lifecycle changes go through: Inactive becomes "pause" and onExit becomes
    // "exit".
    emit("facebook", "init", "");
    Application::Instance().setState(ApplicationState::Inactive);
    Application::Instance().onExit();
    EXPECT_EQ(calls("facebook"),
              (std::vector<std::string>{R"(initialize("fb-app"))", R"(lifecycle("pause"))",
                                        R"(lifecycle("exit"))"}));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(logged, std::vector<std::string>{"initialized"});
}

TEST_F(SocialExtensionsTest, LoginSendsTheJoinedNamesAndTheFourEventsArrive) {
    auto facebook = TessaroANE::Instance().getFacebook();
    // An empty list still makes a login call, with an empty text. Several names are joined with
    // commas and no spaces.
    facebook->login({});
    facebook->login({"email", "user_friends"});
    EXPECT_EQ(calls("facebook"),
              (std::vector<std::string>{R"(login(""))", R"(login("email,user_friends"))"}));
    std::vector<std::string> heard;
    facebook->setEventListener([&](const std::string& type, const Value& event) {
        std::string line = type;
        // Each objectAs is null unless the event has that class. A plain login event adds nothing
        // to the line, and " ?" would expose an event of some unexpected class.
        if (auto success = event.objectAs<FacebookLoginSuccessEvent>())
            line += " " + (success->token ? success->token->uid : std::string("-")) + " " +
                    std::to_string(success->granted.size()) + "/" +
                    std::to_string(success->denied.size());
        else if (auto error = event.objectAs<FacebookLoginErrorEvent>())
            line += " " + error->reason;
        else if (auto changed = event.objectAs<FacebookProfileChangedEvent>())
            line += " " + (changed->profile ? changed->profile->id : std::string("none"));
        else if (!event.objectAs<FacebookLoginEvent>())
            line += " ?";
        heard.push_back(line);
    });
    // The line built from this is "9 1/0": the uid, then one granted and no denied permission.
    emit("facebook", "login_success",
         R"({"token": {"uid": "9", "token": "t"}, "granted": ["email"], "denied": []})");
    emit("facebook", "login_cancel", "");
    // This payload is plain text, not JSON, and becomes the error's reason unchanged.
    emit("facebook", "login_exception", "SDK said no");
    emit("facebook", "profile_changed", R"({"profile": {"id": "9"}})");
    // A null profile still raises the event, just without a profile, so listeners must check for
    // that before reading it.
    emit("facebook", "profile_changed", R"({"profile": null})");
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "facebookLoginSuccess 9 1/0", "facebookLoginCanceled",
                         "facebookLoginError SDK said no", "facebookProfileChanged 9",
                         "facebookProfileChanged none"}));
}

TEST_F(SocialExtensionsTest, VkTokenAndRequestPairs) {
    auto vk = TessaroANE::Instance().getVK();
    // The scripted answer is the text "null", not a null value. It is parsed as JSON and means
    // that there is no token.
    EXPECT_EQ(vk->get_token(), std::nullopt);
    const auto token = vk->get_token();
    ASSERT_TRUE(token);
    // The script gives the uid as the number 7, and it comes out as the text "7".
    EXPECT_EQ(token->uid, "7");
    EXPECT_EQ(token->token, "vk-t");
    bool answered = false;
    // The answer is due after one frame, so the listener is attached in time. The pairs go out as
    // a list of two-element lists in the order given.
    vk->request("users.get", {{"fields", "photo_200"}, {"lang", "en"}})
        ->listen([&](bool ok, const Value& data) { answered = ok && data.isRecord(); });
    vk->login("user_friends");
    EXPECT_EQ(calls("vk"), (std::vector<std::string>{
                               "get_token()", "get_token()",
                               R"(request("users.get", [["fields", "photo_200"], ["lang", "en"]]))",
                               R"(login("user_friends"))"}));
    frame();
    EXPECT_TRUE(answered);
}

TEST_F(SocialExtensionsTest, OkTokenIsAFutureAndLoginSendsTheEmptyText) {
    auto ok = TessaroANE::Instance().getOK();
    // VK returns its token directly, while this one arrives with a later frame, so the caller gets
    // a future that is still unresolved.
    ANEFuturePtr token = ok->get_token();
    ANEFuturePtr login = ok->login("");
    ok->request("friends.getAppUsers", {});
    EXPECT_FALSE(token->resolved());
    frame();
    ASSERT_TRUE(token->resolved());
    EXPECT_TRUE(token->success());
    // Format 1 is parsed as JSON, so the text "null" becomes a null value and the future still
    // succeeds. The login answer has format 0 and status 0: it fails, and "canceled" stays plain
    // text.
    EXPECT_TRUE(token->data().isNull());
    EXPECT_FALSE(login->success());
    EXPECT_EQ(login->data(), Value("canceled"));
    // A request without parameters sends an empty list in their place.
    EXPECT_EQ(calls("ok"), (std::vector<std::string>{"get_token()", R"(login(""))",
                                                     R"(request("friends.getAppUsers", []))"}));
}

}  // namespace
}  // namespace kestrel
