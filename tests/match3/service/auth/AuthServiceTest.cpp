/*
 * Runs AuthService against a fake auth server and checks the arguments sent, how answers become
 * promise results, what is sent again and what is logged. The fixture creates the server with
 * account u1, points the model's service at it and builds a user whose Authorization holds a token
 * for that account. Most tests pass their calls through run, which waits for the promise to settle
 * and renders the outcome as one line of text. Scripted answers, refusals and stalls on the fake
 * have to be set before the call they are meant for.
 */
#include "match3/service/auth/AuthService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "../user/FakeUserModel.h"
#include "app/EnvironmentConfig.h"
#include "data/JsonText.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/user/LoginResult.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/y8/Y8Profile.h"
#include "net/HttpTestSupport.h"
#include "serialize/JsonParser.h"
#include "server/ServerCall.h"
#include "support/FakeAuthServer.h"

namespace match3 {
namespace {

using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using testing_support::FakeAuthServer;

Value Json(const std::string& text) {
    return kestrel::JsonParser::parse(text);
}

// Owns the server, the model and the user in the order they depend on each other: the user is
// built on the model, and the model's service has the server's address.
class AuthServiceTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // The base set-up can skip the test, and then neither the server nor the user is made.
        // TearDown therefore checks the user before disposing of it.
        if (IsSkipped())
            return;
        // Lets go of the base fixture's server, as these tests talk to FakeAuthServer instead.
        server.reset();
        fake = std::make_unique<FakeAuthServer>();
        // Fixed ids keep the expected arguments independent of the networks' app-info records,
        // which are shared by the whole process. The server has to exist by now, since its address
        // is part of the settings.
        model.auth.configure(AuthService::Settings::Fixed(
            fake->url(), {"fb-app", "vk-app", "ok-app", "my-app", "y8-app"}));
        // The linked VK identity is what later appears under "providers" in the answers, and what
        // lets resolveVKPlayers turn "v1" into "u1".
        fake->addAccount("u1", "key1",
                         ValueArray{Json(R"({"type":"vk","vk_appid":"vk-app",)"
                                         R"("vk_uid":"v1"})")});
        // The token is issued directly and not through a login, so the server's list of calls is
        // still empty when a test begins. Tests that compare the whole list of methods depend on
        // that.
        user = UserState::FromLoginResult(
            model, LoginResult("u1", "key1", AuthToken::Parse(fake->issueToken("u1"), "key1"),
                               UserInfo{}));
    }
    void TearDown() override {
        // The user is disposed of and released while the server and the model are still there.
        if (user)
            user->dispose();
        user.reset();
        fake.reset();
    }

    AuthService& service() { return model.auth; }
    Authorization& auth() { return user->auth(); }
    // Gives empty text when the holder has no token, so callers can compare or test it without a
    // null check.
    std::string heldToken() {
        return auth().getToken() ? auth().getToken()->getToken() : std::string();
    }

    // The promise run to its end, as "ok <what>" or "error <what>".
    std::string run(const PromisePtr& promise) {
        // The outcome is shared with the watcher and filled in while runUntil turns the loop;
        // nothing is read from it before it has settled.
        auto outcome = watch(promise);
        runUntil([&] { return outcome->settled; });
        return (outcome->success ? "ok " : "error ") + Render(outcome->value);
    }
    // Turns a result into text that a test can compare whole. Typed objects are tried first and
    // plain JSON is the last resort, so a string value comes out in quotes while an error's
    // message does not.
    static std::string Render(const Value& value) {
        // For example "login u1 key key1 token of u1 {"providers":[]}". The token's uid is printed
        // beside the login's own, so a mix-up of accounts would show, but the token's key is left
        // out.
        if (const auto login = value.objectAs<LoginResult>())
            return "login " + login->uid + " key " + login->pkey + " token of " +
                   login->token->getUID() + " " + kestrel::JsonText::compact(login->info.write());
        if (const auto info = value.objectAs<UserInfo>())
            return "info " + kestrel::JsonText::compact(info->write());
        if (const auto token = value.objectAs<AuthToken>())
            return "token of " + token->getUID() + " key " + token->getPKey();
        // Tested before the general error branch, so an invalid token gets this short name even
        // where the value is an error as well.
        if (kestrel::ServerCall::IsInvalidToken(value))
            return "InvalidToken";
        if (value.isError())
            return messageOf(value);
        return kestrel::JsonText::compact(value);
    }

    // The arguments of the last call of the method, the held token's text as "<token>".
    std::string argsOf(const std::string& method, const std::string& token) {
        const auto calls = fake->calls();
        // Searches from the end, so that a method called several times, such as login_fb in the
        // table of operations, gives its latest arguments.
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->method == method) {
                Record args = call->args;
                // An exact match is needed for the placeholder: a call that sent some other token,
                // like "given", keeps its real text and fails a comparison with "<token>".
                if (const Value* t = args.find("token");
                    t && t->isString() && t->asString() == token)
                    args.set("token", "<token>");
                return kestrel::JsonText::compact(args);
            }
        // Makes a missing call fail the caller's comparison with readable text.
        return "no call";
    }

    // Keeps the lines of the two senders this service logs under and puts the level in front, as
    // in "trace auth: Getting server time...". Lines of other parts sharing the log are dropped.
    std::vector<std::string> authLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == "auth" || line.sender == "merge_accounts")
                out.push_back(line.level + " " + line.sender + ": " + line.text);
        return out;
    }

    std::unique_ptr<FakeAuthServer> fake;
    testing::FakeUserModel model;
    std::shared_ptr<UserState> user;
};

// Goes through the service's operations and compares the JSON of each request as text, so the
// order of the keys counts as well as their values.
TEST_F(AuthServiceTest, EveryOperationSendsItsArguments) {
    using Op = std::function<PromisePtr(AuthService&, Authorization&)>;
    struct Case {
        // Takes the service and the holder as parameters, so a token is read from the holder when
        // the case runs and not when the table is built.
        Op op;
        const char* method;
        const char* args;
    };
    // Whether a local uid is given changes the request in two ways. Google and Y8 turn it into
    // "allow_create", true without a uid and false with one, and do not send the uid. Yandex and
    // GamePush send it as "local_uid", null when there is none.
    const std::optional<std::string> none;
    const std::optional<std::string> local = std::string("u9");
    // The application id is not sent everywhere: login_ok and login_my carry the key alone, while
    // connect_ok, resolve_ok_users and resolve_my_users add the id from the settings.
    const Case cases[] = {
        {[](AuthService& s, Authorization&) { return s.refreshAuth("u1", "key1"); },
         "refresh_auth_token", R"({"pkey":"key1","uid":"u1"})"},
        {[](AuthService& s, Authorization&) { return s.loginWithPKey("u1", "key1"); }, "login_pkey",
         R"({"pkey":"key1","uid":"u1"})"},
        {[](AuthService& s, Authorization&) { return s.loginWithToken("given"); }, "login_token",
         R"({"token":"given"})"},
        {[](AuthService& s, Authorization&) { return s.loginWithTempkey("tk"); }, "login_tempkey",
         R"({"tempkey":"tk"})"},
        {[](AuthService& s, Authorization& a) { return s.generateTempkey(a); }, "generate_tempkey",
         R"({"token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.getUserInfo(a); }, "get_user_info",
         R"({"token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.checkMerge(a.getToken()); }, "check_merge",
         R"({"token":"<token>"})"},
        {[](AuthService& s, Authorization&) { return s.mergeAccounts("c", "t"); }, "merge_users",
         R"({"consumed_token":"c","target_token":"t"})"},
        {[](AuthService& s, Authorization&) { return s.getServerTime(); }, "get_time", "{}"},
        {[](AuthService& s, Authorization& a) {
             return s.updateFirebaseKey(a.getToken(), "push", "en-US");
         },
         "update_firebase_key", R"({"key":"push","locale":"en-US","token":"<token>"})"},
        {[=](AuthService& s, Authorization&) { return s.loginWithFBSignedRequest("sr", none); },
         "login_fb", R"({"fb_app":"fb-app","target_fb_app":null,"request":"sr"})"},
        {[](AuthService& s, Authorization&) {
             // The target is another Facebook application; "fb_app" stays this build's own id, and
             // without a target the field is sent as null and not left out.
             return s.loginWithFBSignedRequest("sr", std::string("other-fb"));
         },
         "login_fb", R"({"fb_app":"fb-app","target_fb_app":"other-fb","request":"sr"})"},
        {[](AuthService& s, Authorization&) { return s.loginWithVKAuthKey("vt"); }, "login_vk",
         R"({"vk_app":"vk-app","vk_auth_token":"vt"})"},
        {[](AuthService& s, Authorization&) { return s.loginWithOKAuthKey("ot"); }, "login_ok",
         R"({"ok_auth_token":"ot"})"},
        {[](AuthService& s, Authorization&) { return s.loginWithMYAuthKey("mt"); }, "login_my",
         R"({"my_auth_token":"mt"})"},
        {[=](AuthService& s, Authorization&) { return s.loginWithGoogle("g", "gt", none); },
         "login_google", R"({"google_app":"g","google_auth_token":"gt","allow_create":true})"},
        {[=](AuthService& s, Authorization&) { return s.loginWithGoogle("g", "gt", local); },
         "login_google", R"({"google_app":"g","google_auth_token":"gt","allow_create":false})"},
        {[=](AuthService& s, Authorization&) {
             return s.loginWithYandexSignature("ya", "sig", none);
         },
         "login_yandex", R"({"local_uid":null,"app_id":"ya","signature":"sig"})"},
        {[=](AuthService& s, Authorization&) {
             return s.loginWithYandexSignature("ya", "sig", local);
         },
         "login_yandex", R"({"local_uid":"u9","app_id":"ya","signature":"sig"})"},
        {[=](AuthService& s, Authorization&) {
             return s.loginWithGamePushSignature("p", "pu", "sig", none);
         },
         "login_gamepush",
         R"({"local_uid":null,"project_id":"p","user_id":"pu","signature":"sig"})"},
        {[=](AuthService& s, Authorization&) {
             return s.loginWithGamePushSignature("p", "pu", "sig", local);
         },
         "login_gamepush",
         R"({"local_uid":"u9","project_id":"p","user_id":"pu","signature":"sig"})"},
        {[=](AuthService& s, Authorization&) { return s.loginWithY8Signature("y8", "t", none); },
         "login_y8", R"({"y8_app":"y8","y8_auth_token":"t","allow_create":true})"},
        {[=](AuthService& s, Authorization&) { return s.loginWithY8Signature("y8", "t", local); },
         "login_y8", R"({"y8_app":"y8","y8_auth_token":"t","allow_create":false})"},
        {[](AuthService& s, Authorization& a) { return s.connectVK(a, "vt"); }, "connect_vk",
         R"({"vk_app":"vk-app","vk_auth_token":"vt","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.connectOK(a, "ot"); }, "connect_ok",
         R"({"ok_app":"ok-app","ok_auth_token":"ot","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.connectFB(a, "sr"); }, "connect_fb",
         R"({"fb_app":"fb-app","request":"sr","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.connectYandex(a, "ya", "sig"); },
         "connect_yandex", R"({"app_id":"ya","signature":"sig","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.connectGamePush(a, "p", "pu", "sig"); },
         "connect_gamepush",
         R"({"project_id":"p","user_id":"pu","signature":"sig","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.connectY8(a, "y8", "t"); }, "connect_y8",
         R"({"y8_app":"y8","y8_auth_token":"t","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.connectGoogle(a, "g", "gt"); },
         "connect_google", R"({"google_app":"g","google_auth_token":"gt","token":"<token>"})"},
        {[](AuthService& s, Authorization& a) { return s.overwriteFB(a, "sr", "other-fb"); },
         "overwrite_fb",
         R"({"fb_app":"fb-app","target_fb_app":"other-fb","request":"sr","token":"<token>"})"},
        {[](AuthService& s, Authorization&) {
             return s.resolveFBPlayers({"f1", "f2"});
         },
         "resolve_fb_users", R"({"fb_uids":["f1","f2"],"fb_app":"fb-app"})"},
        {[](AuthService& s, Authorization&) { return s.resolveVKPlayers({"v1"}); },
         "resolve_vk_users", R"({"vk_uids":["v1"],"vk_app":"vk-app"})"},
        {[](AuthService& s, Authorization&) { return s.resolveOKPlayers({"o1"}); },
         "resolve_ok_users", R"({"ok_uids":["o1"],"ok_app":"ok-app"})"},
        {[](AuthService& s, Authorization&) { return s.resolveMYPlayers({"m1"}); },
         "resolve_my_users", R"({"my_uids":["m1"],"my_app":"my-app"})"},
        {[](AuthService& s, Authorization&) { return s.resolveY8Players({"e1"}); },
         "resolve_y8_users", R"({"y8_uids":["e1"],"y8_app":"y8-app"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Read just before the call, so the placeholder replaces the token that was held at that
        // moment.
        const std::string token = heldToken();
        // With no held token, the "<token>" cases would prove nothing.
        ASSERT_FALSE(token.empty());
        const size_t before = fake->calls().size();
        // The outcome is ignored, since many of these credentials are unknown to the server. What
        // counts here is the request.
        run(c.op(service(), auth()));
        // One request per operation, so a held token is used without a refresh and a refused
        // credential is not tried again.
        EXPECT_EQ(fake->calls().size(), before + 1);
        EXPECT_EQ(argsOf(c.method, token), c.args);
        // Covers the batches of the earlier cases too, as the server keeps them all.
        for (const auto& batch : fake->game.batches())
            EXPECT_EQ(batch.api, "Auth:0.0.1");
    }
}

// Follows a login answer into a LoginResult: where its key comes from, what becomes of the
// provider list and when the answer is refused.
TEST_F(AuthServiceTest, LoginAnswersBecomeLoginResults) {
    const std::string providers =
        R"({"providers":[{"type":"vk","vk_appid":"vk-app","vk_uid":"v1"}]})";
    EXPECT_EQ(run(service().loginWithPKey("u1", "key1")),
              "ok login u1 key key1 token of u1 " + providers);
    // An answer with a key gives that key, to the token too.
    fake->answer("login_pkey", Record{{"user", Record{{"uid", "u1"}}},
                                      {"token", fake->issueToken("u1")},
                                      {"pkey", "new-key"}});
    // Watched by hand and not through run, because the key inside the token has to be read from
    // the object; the rendered text shows just the login's key.
    auto outcome = watch(service().loginWithPKey("u1", "key1"));
    runUntil([&] { return outcome->settled; });
    // The next line follows the result as a LoginResult, which a failed login would not be.
    ASSERT_TRUE(outcome->success);
    EXPECT_EQ(outcome->value.objectAs<LoginResult>()->token->getPKey(), "new-key");
    // The scripted user has no "providers", and that becomes an empty list in the result, not a
    // missing one.
    EXPECT_EQ(Render(outcome->value), R"(login u1 key new-key token of u1 {"providers":[]})");
    // Logins by token and by identity take the key from the answer.
    EXPECT_EQ(run(service().loginWithToken(heldToken())),
              "ok login u1 key key1 token of u1 " + providers);
    // Ties the credential to u1. The call itself names no key, so the "key1" in the result can
    // come from nowhere but the answer.
    fake->addIdentity("login_vk", "vk-credential", "u1");
    EXPECT_EQ(run(service().loginWithVKAuthKey("vk-credential")),
              "ok login u1 key key1 token of u1 " + providers);
    // A device account is made by its first key login.
    const std::string key(64, 'a');
    const std::string uid = "0098ba824b5c16427bd7a1122a5a442a25ec644d";  // SHA-1 of 64 "a"
    // No account with this uid was added beforehand, so the success here and the check after it
    // show that the login created one.
    EXPECT_EQ(run(service().loginWithPKey(uid, key)),
              "ok login " + uid + " key " + key + " token of " + uid + R"( {"providers":[]})");
    EXPECT_TRUE(fake->hasAccount(uid));
    // A token of another account fails the login.
    fake->answer("login_token",
                 Record{{"user", Record{{"uid", "u1"}}}, {"token", fake->issueToken("u2")}});
    // The token names u2 and the user u1. The login is rejected as a whole, so no result that
    // mixes two accounts reaches the caller.
    EXPECT_EQ(run(service().loginWithToken("x")),
              "error Malformed login answer: its \"token\" names another account than its "
              "\"user\"");
}

// A null answer means different things by method. Facebook, VK, OK, MY and Google logins reject
// with "no result", while Yandex, GamePush, Y8, tempkey and check_merge succeed with null, which
// their callers have to test for.
TEST_F(AuthServiceTest, NullAnswersRejectWithNoResultOrGiveNull) {
    using Op = std::function<PromisePtr(AuthService&)>;
    struct Case {
        const char* method;
        Op op;
        // The rejection is a plain string value and not an error object, so it is rendered as JSON
        // and keeps its quotes.
        const char* outcome;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"login_fb", [=](AuthService& s) { return s.loginWithFBSignedRequest("sr", none); },
         R"(error "no result")"},
        {"login_vk", [](AuthService& s) { return s.loginWithVKAuthKey("t"); },
         R"(error "no result")"},
        {"login_ok", [](AuthService& s) { return s.loginWithOKAuthKey("t"); },
         R"(error "no result")"},
        {"login_my", [](AuthService& s) { return s.loginWithMYAuthKey("t"); },
         R"(error "no result")"},
        {"login_google", [=](AuthService& s) { return s.loginWithGoogle("g", "t", none); },
         R"(error "no result")"},
        {"login_yandex", [=](AuthService& s) { return s.loginWithYandexSignature("a", "s", none); },
         "ok null"},
        {"login_gamepush",
         [=](AuthService& s) { return s.loginWithGamePushSignature("p", "u", "s", none); },
         "ok null"},
        {"login_y8", [=](AuthService& s) { return s.loginWithY8Signature("a", "t", none); },
         "ok null"},
        {"login_tempkey", [](AuthService& s) { return s.loginWithTempkey("unknown"); }, "ok null"},
        {"check_merge", [this](AuthService& s) { return s.checkMerge(auth().getToken()); },
         "ok null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Set for each case in turn, so every method meets its null answer on the call that
        // follows.
        fake->answerNull(c.method);
        EXPECT_EQ(run(c.op(service())), c.outcome);
    }
    // check_merge ran after the tempkey login, yet the tempkey line is still the last one: a null
    // merge answer adds no line under these senders.
    EXPECT_EQ(authLines().back(), "trace auth: Login with tempkey failed: invalid key");
}

// Making a tempkey needs a token from the holder. A held one is used at once; otherwise the holder
// refreshes before the request goes out.
TEST_F(AuthServiceTest, ATempkeyIsMadeWithAHeldTokenAtOnceAndLogsIn) {
    const std::string answer = run(service().generateTempkey(auth()));
    // A single request shows that the held token was not refreshed first.
    EXPECT_EQ(fake->methods(), std::vector<std::string>{"generate_tempkey"});
    // Searching backwards from position 0 is a test for a prefix. It has to hold before the text
    // is cut below.
    ASSERT_EQ(answer.rfind("ok \"tempkey-", 0), 0u) << answer;
    // Dropping the three characters of "ok " leaves a quoted JSON string, and parsing that gives
    // the bare tempkey.
    const std::string tempkey = Json(answer.substr(3)).asString();
    EXPECT_EQ(
        run(service().loginWithTempkey(tempkey)),
        R"(ok login u1 key key1 token of u1 {"providers":[{"type":"vk","vk_appid":"vk-app","vk_uid":"v1"}]})");
    // Without a held token the holder fetches one first.
    auth().setToken(nullptr);
    EXPECT_EQ(run(service().generateTempkey(auth())).rfind("ok \"tempkey-", 0), 0u);
    // The list covers the whole test: the first two entries come from the calls above, and the
    // refresh stands before the second generate_tempkey because that one had no token to send.
    EXPECT_EQ(fake->methods(),
              (std::vector<std::string>{"generate_tempkey", "login_tempkey", "refresh_auth_token",
                                        "generate_tempkey"}));
}

TEST_F(AuthServiceTest, UserInfoTimeAndFriendsAnswers) {
    EXPECT_EQ(run(service().getUserInfo(auth())),
              R"(ok info {"providers":[{"type":"vk","vk_appid":"vk-app","vk_uid":"v1"}]})");
    fake->setNow(1234567890);
    EXPECT_EQ(run(service().getServerTime()), "ok 1234567890");
    // "v0" belongs to no account and is left out of the answer, so callers cannot expect an entry
    // for each uid they asked about.
    EXPECT_EQ(run(service().resolveVKPlayers({"v0", "v1"})), R"(ok {"v1":"u1"})");
    // The answer has a number under "time" and not under "timestamp", so it is rejected and not
    // read as zero.
    fake->answer("get_time", Record{{"time", 5}});
    EXPECT_EQ(run(service().getServerTime()),
              "error Malformed server time answer: it has no number \"timestamp\"");
    fake->answer("check_merge", Record{{"token", "merged-token"}});
    // The merged token comes back as plain text, not as an AuthToken object.
    EXPECT_EQ(run(service().checkMerge(auth().getToken())), R"(ok "merged-token")");
}

// checkMerge takes a token and not the holder, and passes the server's refusal on as it came. The
// other calls tested with a refused token end in InvalidToken or are sent again.
TEST_F(AuthServiceTest, CheckMergeLeavesBadTokenUnmapped) {
    const auto token = auth().getToken();
    fake->refuseToken("check_merge");
    EXPECT_EQ(run(service().checkMerge(token)), R"(error {"code":"bad_token"})");
    // The refusal must neither mark the token invalid nor drop it: the holder still has the very
    // same object.
    EXPECT_TRUE(token->isValid());
    EXPECT_EQ(auth().getToken(), token);
}

TEST_F(AuthServiceTest, AConnectRefusedForItsTokenIsSentAgainWithANewToken) {
    // Copied as text now, because the refresh inside connectVK replaces the held token.
    const std::string first = heldToken();
    // Without a count the refusal covers one call, so the repeated connect_vk gets through.
    fake->refuseToken("connect_vk");
    const std::string outcome = run(service().connectVK(auth(), "vt"));
    // Compares just the start, as the rest of the user record is of no interest here.
    EXPECT_EQ(outcome.rfind(R"(ok {"code":"ok","user":{"uid":"u1")", 0), 0u) << outcome;
    EXPECT_EQ(fake->methods(),
              (std::vector<std::string>{"connect_vk", "refresh_auth_token", "connect_vk"}));
    const auto calls = fake->calls();
    // Call 0 is the refused one, call 1 the refresh and call 2 the repeat. The first has to carry
    // the old token and the last the new one, or the repeat would send the refused token again.
    EXPECT_EQ(calls[0].args.find("token")->asString(), first);
    EXPECT_EQ(calls[2].args.find("token")->asString(), heldToken());
    EXPECT_NE(first, heldToken());
}

// Sets the limit on repeating: a call refused for its token is run three times at most, with a
// refresh between runs, and then fails with InvalidToken.
TEST_F(AuthServiceTest, AServerThatRefusesEveryTokenStopsAfterThreeRuns) {
    // Ten refusals are more than the service will meet, so it is the service's own limit that ends
    // the runs.
    fake->refuseToken("connect_ok", 10);
    EXPECT_EQ(run(service().connectOK(auth(), "ot")), "error InvalidToken");
    EXPECT_EQ(fake->count("connect_ok"), 3u);
    // Two refreshes lie between three runs; none follows the last refusal, as its token would not
    // be used.
    EXPECT_EQ(fake->count("refresh_auth_token"), 2u);
    EXPECT_EQ(log.at("warning").size(), 1u);
    // The refused token is dropped, so the next use of the holder has to fetch a new one.
    EXPECT_EQ(auth().getToken(), nullptr);
    // The push key is sent once with the given token; its caller retries.
    run(auth().queryToken());
    fake->refuseToken("update_firebase_key");
    // Unlike the connect calls this one is given a token and not the holder, so it has no way to
    // fetch another. The refusal is still turned into InvalidToken, which tells the caller to get
    // one.
    EXPECT_EQ(run(service().updateFirebaseKey(auth().getToken(), "k", "en")), "error InvalidToken");
    EXPECT_EQ(fake->count("update_firebase_key"), 1u);
}

// Checks the log lines in full and in order, for successes and failures alike, and then that no
// key or token slipped into them.
TEST_F(AuthServiceTest, LogsEachOperationWithoutItsArguments) {
    // Pins the clock, as the server's time is part of one expected line.
    fake->setNow(1800000000);
    run(service().refreshAuth("u1", "key1"));
    run(service().refreshAuth("u1", "wrong"));
    run(service().loginWithPKey("u1", "key1"));
    run(service().loginWithToken(heldToken()));
    run(service().loginWithToken("unknown"));
    fake->answerNull("login_tempkey");
    run(service().loginWithTempkey("tk"));
    run(service().getServerTime());
    // Taken once and used both as a merge argument and as the text to look for in the log
    // afterwards.
    const std::string token = heldToken();
    fake->addAccount("u2", "key2");
    // Merges u2 into u1, so the logged answer names u1. The next merge uses two unknown tokens and
    // gives the bad_token line.
    run(service().mergeAccounts(fake->issueToken("u2"), token));
    run(service().mergeAccounts("a", "b"));
    // Puts a token, a key and a tempkey at different depths, one of them inside a list. All three
    // are missing from the last expected line, where the list's object is left as "{}", so the
    // removal has to go down through objects and arrays.
    fake->answer("merge_users", Json(R"({"uid":"u1","user":{"token":")" + token +
                                     R"(","pkey":"key1","list":[{"tempkey":"t"}]}})"));
    run(service().mergeAccounts("a", "b"));
    const std::vector<std::string> expected = {
        "trace auth: Refreshing auth token...",
        "trace auth: Auth token succesfuly refreshed",
        "trace auth: Refreshing auth token...",
        R"(trace auth: Auth token refresh failed: {"code":"bad_pkey"})",
        "trace auth: Login with pkey...",
        "trace auth: Login with pkey successful",
        "trace auth: Login with token...",
        "trace auth: Login with token successful",
        "trace auth: Login with token...",
        R"(trace auth: Login with token error: {"code":"bad_token"})",
        "trace auth: Login with tempkey...",
        "trace auth: Login with tempkey failed: invalid key",
        "trace auth: Getting server time...",
        "trace auth: Got server timestamp: 1800000000",
        "trace merge_accounts: Merging accounts...",
        R"(trace merge_accounts: Accounts successfully merged: {"uid":"u1"})",
        "trace merge_accounts: Merging accounts...",
        R"(trace merge_accounts: Merge account failed: {"code":"bad_token"})",
        "trace merge_accounts: Merging accounts...",
        R"(trace merge_accounts: Accounts successfully merged: {"uid":"u1","user":{"list":[{}]}})",
    };
    EXPECT_EQ(authLines(), expected);
    // Looks at every sender's lines, not just the two compared above.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.text.find("key1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
}

// A missing address, id or token gives a rejected promise whose message names the method, so
// callers handle it like any other failure and need not expect an exception.
TEST_F(AuthServiceTest, CallsWithoutTheirSettingsAreRefusedAndNeverSent) {
    AuthService bare{AuthService::Settings{}};
    EXPECT_EQ(run(bare.loginWithPKey("u1", "key1")),
              "error the auth service has no server address (call \"login_pkey\")");
    // Has a valid address but no ids, so these refusals come from the id check and not from the
    // missing address.
    AuthService noApps{AuthService::Settings::Fixed(fake->url(), {})};
    EXPECT_EQ(run(noApps.loginWithVKAuthKey("vt")),
              "error the build has no VK application id (call \"login_vk\")");
    EXPECT_EQ(run(noApps.connectFB(auth(), "sr")),
              "error the build has no Facebook application id (call \"connect_fb\")");
    EXPECT_EQ(run(noApps.resolveMYPlayers({"m"})),
              "error the build has no MY application id (call \"resolve_my_users\")");
    // Uses the fully configured service, so the null token is the one thing missing.
    EXPECT_EQ(run(service().checkMerge(nullptr)),
              "error no server token given (call \"check_merge\")");
    EXPECT_EQ(run(service().updateFirebaseKey(nullptr, "k", "en")),
              "error no server token given (call \"update_firebase_key\")");
    // The server would have recorded a call from noApps or from the fixture's service, as both
    // have its address.
    EXPECT_TRUE(fake->calls().empty());
}

// The networks' app-info records of a run, forgotten again at the end of the test.
struct AuthTestAppInfo {
    // Clears on construction as well, so records left by an earlier test in the same process
    // cannot fill in an id that should be missing.
    AuthTestAppInfo() { forget(); }
    ~AuthTestAppInfo() { forget(); }
    // Static, because the records are global: the object exists for its clean-up, and install may
    // be called again to replace all five.
    static void install(const char* fb, const char* vk, const char* ok, const char* my,
                        const char* y8) {
        FacebookAppInfo::Initialize(Record{{"app-id", fb}});
        VKAppInfo::Initialize(Record{{"app-id", vk}});
        OKAppInfo::Initialize(Record{{"app-id", ok}});
        MYAppInfo::Initialize(Record{{"app-id", my}});
        Y8AppInfo::Initialize(Record{{"app-id", y8}});
    }
    static void forget() {
        FacebookAppInfo::Reset();
        VKAppInfo::ResetForTesting();
        OKAppInfo::ResetForTesting();
        MYAppInfo::SetInstance(nullptr);
        Y8AppInfo::SetInstance(nullptr);
    }
};

// Shows that without fixed ids the service reads the records on each call, so it can be built
// before a page has given its settings.
TEST_F(AuthServiceTest, TheIdsSentAreThoseOfTheAppInfoRecordsAtTheTimeOfTheCall) {
    AuthTestAppInfo records;
    // The address is the single setting given, which leaves the ids to the records.
    AuthService live{AuthService::Settings{fake->url()}};
    // No records yet (a page that has not given its settings): refused, nothing sent.
    EXPECT_EQ(run(live.resolveVKPlayers({"v1"})),
              "error the build has no VK application id (call \"resolve_vk_users\")");
    EXPECT_EQ(run(live.resolveY8Players({"e1"})),
              "error the build has no Y8 application id (call \"resolve_y8_users\")");
    EXPECT_TRUE(fake->calls().empty());

    // The service already exists at this point. The cases below can pass just because it looks the
    // ids up when called.
    AuthTestAppInfo::install("1001", "2002", "3003", "my-4004", "y8-5005");
    struct Case {
        std::function<PromisePtr(AuthService&, Authorization&)> op;
        std::string method;
        std::string args;
    };
    const std::vector<Case> cases = {
        {[](AuthService& s, Authorization&) { return s.resolveFBPlayers({"f1"}); },
         "resolve_fb_users", R"({"fb_uids":["f1"],"fb_app":"1001"})"},
        {[](AuthService& s, Authorization&) { return s.resolveVKPlayers({"v1"}); },
         "resolve_vk_users", R"({"vk_uids":["v1"],"vk_app":"2002"})"},
        {[](AuthService& s, Authorization&) { return s.resolveOKPlayers({"o1"}); },
         "resolve_ok_users", R"({"ok_uids":["o1"],"ok_app":"3003"})"},
        {[](AuthService& s, Authorization&) { return s.resolveMYPlayers({"m1"}); },
         "resolve_my_users", R"({"my_uids":["m1"],"my_app":"my-4004"})"},
        {[](AuthService& s, Authorization&) { return s.resolveY8Players({"e1"}); },
         "resolve_y8_users", R"({"y8_uids":["e1"],"y8_app":"y8-5005"})"},
        {[](AuthService& s, Authorization& a) { return s.connectOK(a, "ot"); }, "connect_ok",
         R"({"ok_app":"3003","ok_auth_token":"ot","token":"<token>"})"},
        // The merge of another Facebook application's account sends this run's id, the same
        // one the flows compare the linked identities with.
        {[](AuthService& s, Authorization& a) { return s.overwriteFB(a, "sr", "other-fb"); },
         "overwrite_fb",
         R"({"fb_app":"1001","target_fb_app":"other-fb","request":"sr","token":"<token>"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const std::string token = heldToken();
        // Runs on the live service but takes the token from the fixture's user; both talk to the
        // same server.
        run(c.op(live, auth()));
        EXPECT_EQ(argsOf(c.method, token), c.args);
    }
    // Settings that change later (a reload of the page's settings) are the ones sent next.
    VKAppInfo::Initialize(Record{{"app-id", "2003"}});
    // Replacing the VK record alone is enough for the next call to send "2003"; the service is
    // neither rebuilt nor configured again.
    run(live.resolveVKPlayers({"v1"}));
    // This request has no token argument, so there is nothing to replace and the empty text is
    // just a filler.
    EXPECT_EQ(argsOf("resolve_vk_users", ""), R"({"vk_uids":["v1"],"vk_app":"2003"})");
}

// Needs no server, so it does without the fixture: it reads the settings file from the test data
// and looks at what the service made of it.
TEST(AuthServiceSettingsTest, TheBuildsSettingsGiveTheAddressAndLeaveTheIdsToTheRecords) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    const AuthService service{
        AuthService::Settings::FromEnvironment(kestrel::EnvironmentConfig::FromJson(text.str()))};
    EXPECT_EQ(service.settings().url, "https://game.example.test/api/auth");
    // The records are shared by the process, so they are cleared before the ids are expected to be
    // empty.
    AuthTestAppInfo records;
    // The build's own ids count only once installed as records (the applications' host
    // session does so); a page's replace them.
    EXPECT_EQ(service.appIds().facebook, "");
    EXPECT_EQ(service.appIds().vk, "");
    AuthTestAppInfo::install("1001", "2002", "3003", "my-4004", "y8-5005");
    // The same service now gives the installed ids, so its earlier empty answer was not kept.
    const AuthService::AppIds ids = service.appIds();
    EXPECT_EQ(std::vector<std::string>({ids.facebook, ids.vk, ids.ok, ids.my, ids.y8}),
              std::vector<std::string>({"1001", "2002", "3003", "my-4004", "y8-5005"}));
}

// One call without an answer must not hold up the others, and it must still settle once its
// connection is lost.
TEST_F(AuthServiceTest, AStalledMethodLeavesItsCallPendingAndOthersAnswered) {
    fake->stall("get_time");
    auto time = watch(service().getServerTime());
    // Waits until the server has received the stalled call. Without this the login could be
    // answered before the stall had begun, and the test would show nothing.
    EXPECT_TRUE(runUntil([&] { return fake->count("get_time") == 1; }));
    // Sent after the stalled call and answered before it.
    EXPECT_EQ(run(service().loginWithPKey("u1", "key1")).rfind("ok login u1", 0), 0u);
    EXPECT_FALSE(time->settled);
    // The stall ends with the server; the transfer then fails and leaves nothing in flight.
    fake.reset();
    // With the server gone, the pending promise has to settle by itself; waiting on it here also
    // makes sure the transfer has ended before the count of active ones is read.
    EXPECT_TRUE(runUntil([&] { return time->settled; }));
    // A lost connection arrives as a session error in JSON, the same shape as a refusal by the
    // server, so callers can tell the two apart by "code".
    EXPECT_EQ(Render(time->value), R"({"code":"session_error","data":"got_no_response"})");
    EXPECT_EQ(client.active(), 0u);
}

}  // namespace
}  // namespace match3
