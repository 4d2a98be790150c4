/*
 * Tests the OK portal integration: OKConnectionJS talks to the page and the purchase service,
 * OKManager caches the profile and shares running queries, and OKFriendsProvider turns page
 * friends into game accounts through the auth service. Initialising the manager with a connection
 * already starts a profile query, so a test prepares the page's answer before start() and drains
 * before relying on the profile. Errors differ by layer: the connection rejects, the manager turns
 * a failed profile query into null, and a manager without a connection throws. Purchases are paid
 * on the page and then looked up at the purchase service until they appear.
 */
#include <gtest/gtest.h>

#include "../vk/SocialRig.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKFriendsProvider.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/user/UserProviderOK.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The page's answer to a profile query. The identifiers come from the shared constants, so that
// the token made from them equals the "ok page" entry of SocialGolden().
std::string profileAnswer() {
    return std::string("{\"user_id\":\"") + kOKUser + "\",\"session_key\":\"" + kOKSession +
           "\",\"auth_sig\":\"" + kOKSignature +
           "\",\"name\":\"Olga\",\"photo\":\"https://ok.example.test/p.jpg\"}";
}

class OKTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        if (IsSkipped())
            return;
        OKAppInfo::Initialize(Record{{"app-id", kOKApp}, {"public-key", "ABCDEFGHIJKLMNOPQ"}});
    }
    // Undoes start() from the outside in: the manager that was given the connection, then the
    // connection, then the application info. The base comes last because the connection was built
    // on its api and purchases.
    void TearDown() override {
        OKManager::ResetForTesting();
        connection.reset();
        OKAppInfo::ResetForTesting();
        SocialTest::TearDown();
    }
    // Set the answer to ok_query_profile before calling this, as the manager asks for the profile
    // as soon as it is given a connection.
    OKManager& start() {
        connection = std::make_shared<OKConnectionJS>(api, purchases);
        OKManager::InitializeInstance(connection);
        return *OKManager::Instance();
    }

    std::shared_ptr<OKConnectionJS> connection;
};

TEST_F(OKTest, TwoProfileQueriesMakeOnePageCallAndTheAnswerIsKept) {
    pageAnswers("ok_query_profile", {profileAnswer()});
    OKManager& manager = start();
    // The query begun by start() is still open, so this one joins it and the page sees one call.
    const auto second = watch(manager.queryProfile());
    drain();
    EXPECT_EQ(pageCalls("ok_query_profile"), 1u);
    const auto profile = second->value.objectAs<OKOwnProfile>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->user_id, kOKUser);
    EXPECT_EQ(profile->name, "Olga");
    EXPECT_EQ(profile->photo, "https://ok.example.test/p.jpg");
    EXPECT_EQ(profile->auth_token, SocialGolden()["ok page"]);
    // The same object comes back, not an equal copy, and the page is not asked again.
    EXPECT_EQ(settle(manager.queryProfile())->value.objectAs<OKOwnProfile>(), profile);
    EXPECT_EQ(pageCalls("ok_query_profile"), 1u);
    const auto lines = linesOf("ok");
    // One update gives one line, and its text leaves out the session key and the signature.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "Profile updated: {\"user_id\":\"5550001\",\"name\":\"Olga\",\"photo\":"
              "\"https://ok.example.test/p.jpg\"}");
}

TEST_F(OKTest, PushSettingsGoWithTheLastProfilesMaterial) {
    pageAnswers("ok_query_profile", {profileAnswer()});
    OKManager& manager = start();
    // The material is checked when the call is made. At this point the query begun by start() has
    // not been answered yet, so the call is refused.
    EXPECT_EQ(describe(*settle(connection->install_notifications(false, true))),
              "rejected: install_notifications: no OK profile has been queried");
    settle(manager.queryProfile());
    // Asserted and not just expected, because the optional is dereferenced below.
    ASSERT_TRUE(connection->authMaterial());
    expectPushSettings([&] { return connection->install_notifications(false, true); },
                       OKPush::Instance(), "OKPush:0.0.1", "ok_auth_token",
                       *connection->authMaterial());
}

TEST_F(OKTest, AFailedQueryGivesNothingSilentlyAndTheNextAsksAgain) {
    pageAnswers("ok_query_profile", {"\"no session\""}, false);
    OKManager& manager = start();
    const auto first = settle(manager.queryProfile());
    // The page's failure reaches the caller as success with null; the log line is what remains of
    // it.
    EXPECT_TRUE(first->success);
    EXPECT_TRUE(first->value.isNull());
    EXPECT_EQ(linesOf("ok").back().text, "Profile updated: null");
    pageAnswers("ok_query_profile", {profileAnswer()});
    EXPECT_TRUE(settle(manager.queryProfile())->value.objectAs<OKOwnProfile>());
    // The null was not cached, so the second query went to the page again.
    EXPECT_EQ(pageCalls("ok_query_profile"), 2u);

    // From here the connection is queried directly and with no listener, so its own rejections
    // show, which the manager turned into null above.
    connection->set_listener(nullptr);
    // The answer lacks auth_sig, name and photo; the error names the signature.
    pageAnswers("ok_query_profile", {"{\"user_id\":\"1\",\"session_key\":\"s\"}"});
    EXPECT_EQ(describe(*settle(connection->query_profile())),
              "rejected: ok_query_profile: \"auth_sig\" is missing");
    pageAnswers("ok_query_profile", {"[]"});
    EXPECT_EQ(describe(*settle(connection->query_profile())),
              "rejected: ok_query_profile: the answer is Array, not an object");
}

TEST_F(OKTest, FriendsQueriesAreSharedAndInvitesSplitAtCommas) {
    pageAnswers("ok_query_profile", {profileAnswer()});
    OKManager& manager = start();
    pageAnswers("ok_query_friends", {"[\"21\",\"22\"]"});
    // Both queries start before the page has answered, so they share one call, and each still gets
    // the full list.
    const auto a = watch(manager.queryFriends());
    const auto b = watch(manager.queryFriends());
    drain();
    EXPECT_EQ(pageCalls("ok_query_friends"), 1u);
    EXPECT_EQ(describe(*a), "[\"21\",\"22\"]");
    EXPECT_EQ(describe(*b), "[\"21\",\"22\"]");

    // Splitting empty text yields one empty name, not an empty list. An answer that is not text
    // gives null without an error, even an array of names.
    const struct {
        std::string answer;
        std::string invited;
    } invites[] = {
        {"\"31,32,33\"", "[\"31\",\"32\",\"33\"]"},
        {"\"31\"", "[\"31\"]"},
        {"\"\"", "[\"\"]"},
        {"[\"31\"]", "null"},
        {"31", "null"},
        {"null", "null"},
    };
    for (const auto& c : invites) {
        SCOPED_TRACE(c.answer);
        pageAnswers("ok_invite_friends", {c.answer});
        EXPECT_EQ(describe(*settle(manager.inviteFriends({Value("9")}))), c.invited);
    }
    // The id "9" given to inviteFriends() is not sent: the page receives no arguments.
    EXPECT_EQ(page.argsOf("ok_invite_friends").front(), "[]");
}

TEST_F(OKTest, ConnectedOnlyForTheAccountsOKIdentityOfTheConfiguredApplication) {
    pageAnswers("ok_query_profile", {profileAnswer()});
    OKManager& manager = start();
    // Without the drain there would be no current profile to compare with the account.
    drain();
    const struct {
        const char* name;
        std::vector<std::shared_ptr<const UserProvider>> providers;
        bool connected;
    } cases[] = {
        {"no providers", {}, false},
        {"same uid, another app",
         {std::make_shared<UserProviderOK>(kOKUser, "512000999999")},
         false},
        {"another uid", {std::make_shared<UserProviderOK>("5550002", kOKApp)}, false},
        {"the identity", {std::make_shared<UserProviderOK>(kOKUser, kOKApp)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setAccount(c.providers);
        EXPECT_EQ(manager.isConnected(model), c.connected);
        // The manager and the profile must agree on each row; the check on the profile needs the
        // account's user info alone.
        EXPECT_EQ(manager.getCurrentProfile()->matchesUserInfo(model.current->info), c.connected);
    }
    // With no account at all the manager is not connected, and the friends provider refuses with
    // "ok not connected". When there is no connection, the next test gets "no ok" instead.
    model.current.reset();
    EXPECT_FALSE(manager.isConnected(model));
    OKFriendsProvider provider(model, model.auth);
    EXPECT_EQ(describe(*settle(provider.query_friend_uids())), "rejected: ok not connected");
}

TEST_F(OKTest, WithoutAConnectionTheOperationsRaiseAndNoticesNeedAModelAndAnAccount) {
    OKManager::InitializeInstance(nullptr);
    OKManager& manager = *OKManager::Instance();
    // These throw during the call itself and do not return a rejected promise, so a caller has to
    // catch as well as watch.
    const std::function<void()> operations[] = {
        [&] { manager.queryProfile(); },
        [&] { manager.login(); },
        [&] { manager.queryFriends(); },
        [&] { manager.inviteFriends({}); },
    };
    for (const auto& op : operations) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), "no ok connection");
        }
    }
    // Logging out is the exception: without a connection it returns false and does not throw.
    EXPECT_FALSE(manager.logout());
    OKFriendsProvider provider(model, model.auth);
    EXPECT_EQ(describe(*settle(provider.query_friend_uids())), "rejected: no ok");

    pageAnswers("ok_query_profile", {profileAnswer()});
    // This initialises the manager anew, so the earlier reference is not used from here on.
    OKManager& live = start();
    // The first notice finds no model and the second a model without an account; both are dropped.
    page.callback("ok_update_purchases");
    live.bind_game_model(&model);
    page.callback("ok_update_purchases");
    EXPECT_EQ(notices("ok"), 0);
    // An account without any provider is enough for the notice to pass.
    model.setAccount({});
    page.callback("ok_update_purchases");
    EXPECT_EQ(notices("ok"), 1);
    EXPECT_EQ(notices("vk"), 0);
}

TEST_F(OKTest, ProductsArePricedInOKAndBoughtWithTheirOfferId) {
    pageAnswers("ok_query_profile", {profileAnswer()});
    start();
    drain();
    // The first product has an empty price text, which is built from price_oks as "5 ОК". The
    // second has neither pay_amount nor offer_id: it is still accepted, and its id serves as the
    // offer id.
    pageAnswers("ok_query_products",
                {"[{\"id\":\"gems_1\",\"pay_amount\":0.99,\"price_oks\":5,\"price_string\":\"\","
                 "\"offer_id\":\"offer-1\"},{\"id\":\"gems_2\",\"price_oks\":9,"
                 "\"price_string\":\"9 ₽\"}]"});
    const auto o = settle(connection->queryProducts({}));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    const auto first = (*o->value.asArray())[0].objectAs<InappProduct>();
    const auto second = (*o->value.asArray())[1].objectAs<InappProduct>();
    EXPECT_EQ(first->priceString, "5 ОК");
    EXPECT_EQ(first->priceCurrency, "ОК");
    EXPECT_EQ(first->offer_id, "offer-1");
    // The rouble sign is replaced by a space and the letters, and the space already before it
    // stays, hence the two spaces.
    EXPECT_EQ(second->priceString, "9  РУБ");
    EXPECT_EQ(second->offer_id, "gems_2");

    // The unconsumed purchase after a consumed one, found on the second try.
    pageAnswers("ok_purchase", {"null"});
    iap->answer("ok_get_purchases", Record{{"purchases", ValueArray{}}});
    iap->answer("ok_get_purchases",
                Record{{"purchases", ValueArray{PurchaseRecord("p1", "gems_1", true),
                                                PurchaseRecord("p2", "gems_1")}}});
    const int64_t begin = host.clock().nowMs();
    const auto bought = settle(connection->purchase(first));
    ASSERT_TRUE(bought->success) << messageOf(bought->value);
    EXPECT_EQ(bought->value.objectAs<InappPurchase>()->id, "p2");
    // The first lookup comes without a wait and the second one second later, which gives exactly
    // 1000 ms.
    EXPECT_EQ(host.clock().nowMs() - begin, 1000);
    EXPECT_EQ(page.argsOf("ok_purchase"), std::vector<std::string>{"[\"offer-1\"]"});
    EXPECT_EQ(*iap->calls()[0].args.find("ok_auth_token"), Value(SocialGolden()["ok page"]));
}

TEST_F(OKTest, APurchaseWhoseConsumptionStartedIsNotTheAnswerOfTheNextPurchase) {
    // Built without a manager, so no profile query is started.
    connection = std::make_shared<OKConnectionJS>(api, purchases);
    // The service refuses to consume p1, but the connection remembers that consumption was started
    // and does not offer p1 as a new purchase. The first list below therefore counts as empty, and
    // p2 from the second is taken.
    iap->refuse("ok_consume_purchase", Record{{"code", "busy"}});
    const auto refused =
        settle(connection->consumePurchase(std::make_shared<InappPurchase>("p1", "gems_1")));
    EXPECT_FALSE(refused->success);
    // The service still lists p1 open: the purchase waits for the new one.
    pageAnswers("ok_purchase", {"null"});
    iap->answer("ok_get_purchases",
                Record{{"purchases", ValueArray{PurchaseRecord("p1", "gems_1")}}});
    iap->answer("ok_get_purchases",
                Record{{"purchases", ValueArray{PurchaseRecord("p1", "gems_1"),
                                                PurchaseRecord("p2", "gems_1")}}});
    const auto bought = settle(connection->purchase(std::make_shared<InappProduct>("gems_1")));
    ASSERT_TRUE(bought->success) << messageOf(bought->value);
    EXPECT_EQ(bought->value.objectAs<InappPurchase>()->id, "p2");
}

TEST_F(OKTest, APurchaseNeverSeenFailsAfterThirteenSecondsOfWaiting) {
    connection = std::make_shared<OKConnectionJS>(api, purchases);
    pageAnswers("ok_purchase", {"null"});
    // The refusal is used by the first lookup, and the empty list answers the remaining six of the
    // seven.
    iap->refuse("ok_get_purchases", Record{{"code", "busy"}});
    iap->answer("ok_get_purchases", Record{{"purchases", ValueArray{}}}, true);
    const int64_t begin = host.clock().nowMs();
    const auto o = settle(connection->purchase(std::make_shared<InappProduct>("gems_1")));
    EXPECT_EQ(describe(*o), "rejected: resolve_failed");
    EXPECT_EQ(host.clock().nowMs() - begin, 13000);
    EXPECT_EQ(iap->calls().size(), 7u);
    ASSERT_EQ(linesOf("okiap").size(), 1u);
    // The refusal is logged with its record, although the caller is told just "resolve_failed".
    EXPECT_EQ(linesOf("okiap")[0].text, "Inapp resolve failed: {\"code\":\"busy\"}");

    pageAnswers("ok_purchase", {"\"closed\""}, false);
    EXPECT_EQ(describe(*settle(connection->purchase(std::make_shared<InappProduct>("gems_1")))),
              "rejected: closed");
    // The count is still seven: when the page reports that the payment failed, the purchase
    // service is not asked.
    EXPECT_EQ(iap->calls().size(), 7u);
    EXPECT_EQ(describe(*settle(connection->login())),
              "rejected: login not implemented on this platform");
}

}  // namespace
}  // namespace match3::testing

namespace match3::testing {
namespace {

TEST_F(OKTest, TheFriendsOfTheConnectedPlayerAreResolvedByTheAuthService) {
    // A second fake server, apart from iap, plays the auth service at its own path.
    FakeIapServer authServer("/api/auth");
    authServer.answer("resolve_ok_users", ValueArray{Value("uid-b")});
    // The application id in the third place is the one that the request below carries as ok_app.
    model.auth.configure(AuthService::Settings::Fixed(authServer.url(), {"", "", kOKApp, "", ""}));
    pageAnswers("ok_query_profile", {profileAnswer()});
    start();
    drain();
    model.setAccount({std::make_shared<UserProviderOK>(kOKUser, kOKApp)});
    pageAnswers("ok_query_friends", {"[\"21\"]"});
    OKFriendsProvider provider(model, model.auth);
    EXPECT_EQ(describe(*settle(provider.query_friend_uids())), "[\"uid-b\"]");
    // The page's friend ids go out together with the configured application id, and the service's
    // reply "uid-b" is what the provider returns.
    EXPECT_EQ(kestrel::JsonText::compact(Value(authServer.calls()[0].args)),
              "{\"ok_uids\":[\"21\"],\"ok_app\":\"512000123456\"}");
    // A profile the connection reports becomes the cached one; logging out forgets it.
    OKManager& manager = *OKManager::Instance();
    auto other = std::make_shared<OKOwnProfile>();
    other->user_id = "5550009";
    manager.on_profile_updated(other);
    EXPECT_EQ(manager.getCurrentProfile(), other);
    // The account still holds the identity of kOKUser, so the newly reported profile does not
    // match it.
    EXPECT_FALSE(manager.isConnected(model));
    // The return value is false even though the cached profile is dropped, so it does not tell
    // whether anything was forgotten.
    EXPECT_FALSE(manager.logout());
    EXPECT_EQ(manager.getCurrentProfile(), nullptr);
}

// This test has no fixture, so it resets the application info itself at both ends.
TEST(OKAppInfoTest, SettingsNameWhatIsWrong) {
    OKAppInfo::ResetForTesting();
    // A public key that is not text is read as empty and accepted, whereas a missing app-id raises
    // an error.
    OKAppInfo::Initialize(Record{{"app-id", "512000123456"}, {"public-key", 5}});
    EXPECT_EQ(OKAppInfo::Instance()->app_id, "512000123456");
    EXPECT_EQ(OKAppInfo::Instance()->public_key, "");
    try {
        OKAppInfo::Initialize(Record{{"public-key", "K"}});
        ADD_FAILURE() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(std::string(e.what()), "OK application settings: \"app-id\" is missing");
    }
    // The failed initialisation left the earlier settings in place.
    EXPECT_EQ(OKAppInfo::Instance()->app_id, "512000123456");
    OKAppInfo::ResetForTesting();
}

}  // namespace
}  // namespace match3::testing
