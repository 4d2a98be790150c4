/*
 * Exercises the VK connection, the manager over it, the friends provider and the application
 * settings against a scripted page and fake game servers. A test first scripts the page's answers,
 * then builds either the bare connection or, through start(), the manager as well. Replies
 * scripted with pageAnswers wait in the rig's queue until drain() or settle() flushes it, so state
 * before the flush is the state before the page has answered. Expected login material and hashes
 * come from the golden file. The manager and the application settings are single shared instances,
 * which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include "SocialRig.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKFriendsProvider.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/vk/VKSocialService.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The page's profile JSON for the fixture user. "wall" is denied whatever the argument, and no
// other permission is listed, so tests can tell a denied permission from an absent one.
std::string profileAnswer(bool friendsGranted = true) {
    return std::string("{\"app_id\":\"") + kVKApp + "\",\"user_id\":\"" + kVKUser +
           "\",\"auth_key\":\"" + kVKAuthKey +
           "\",\"name\":\"Ilya\",\"photo\":\"https://vk.example.test/p.jpg\","
           "\"permissions\":{\"friends\":" +
           (friendsGranted ? "true" : "false") + ",\"wall\":false}}";
}

// Adds the VK parts to the rig: application settings in real-order mode, the social service
// pointed at the fake save server, and a connection that each test creates when it needs one.
class VKTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // A skipped base set-up returns before it creates the servers, so `social` would still be
        // null in the configure call below.
        if (IsSkipped())
            return;
        VKAppInfo::Initialize(Record{{"app-id", kVKApp}, {"test-mode", false}});
        socialService.configure(VKSocialService::Settings{social->url(), kHashKey});
    }
    void TearDown() override {
        // The manager was given the connection, so it goes first and the connection's last owner
        // in the fixture lets go afterwards, while the page, purchase and social services it was
        // built on still exist.
        VKManager::ResetForTesting();
        connection.reset();
        VKAppInfo::ResetForTesting();
        // Runs last because the base removes the log handler and then searches the recorded lines
        // for secrets; lines logged by the resets above are searched too.
        SocialTest::TearDown();
    }
    // The page connection and the manager over it.
    VKManager& start() {
        // The manager asks for the profile as soon as it is initialized, so vk_query_profile has
        // to be scripted before this is called. Tests that want no such query build the connection
        // themselves.
        connection = std::make_shared<VKConnectionJS>(api, purchases, socialService);
        VKManager::InitializeInstance(connection);
        return *VKManager::Instance();
    }

    // Built with empty settings because the save server's address exists only once SetUp has run.
    // Declared before the connection, so it is destroyed after it.
    VKSocialService socialService{VKSocialService::Settings{}};
    std::shared_ptr<VKConnectionJS> connection;
};

TEST_F(VKTest, TwoProfileQueriesMakeOnePageCallAndTheAnswerIsKept) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    VKManager& manager = start();
    // Only watched, not settled: the start-up query is still waiting for the page, so this second
    // query has to join it rather than make its own call.
    const auto second = watch(manager.queryProfile());
    drain();
    EXPECT_EQ(pageCalls("vk_query_profile"), 1u);
    ASSERT_TRUE(second->success);
    const auto profile = second->value.objectAs<VKOwnProfile>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->user_id, kVKUser);
    EXPECT_EQ(profile->app_id, kVKApp);
    EXPECT_EQ(profile->name, "Ilya");
    EXPECT_EQ(profile->photo, "https://vk.example.test/p.jpg");
    // The token is the material computed from the page's answer, not the raw auth_key; the
    // connection reports the same value.
    EXPECT_EQ(profile->auth_token, SocialGolden()["vk page"]);
    EXPECT_EQ(connection->authMaterial(), SocialGolden()["vk page"]);
    EXPECT_TRUE(manager.hasPermission("friends"));
    EXPECT_FALSE(manager.hasPermission("wall"));
    // The answer doesn't mention "photos" at all, and an unlisted permission reads as not granted.
    EXPECT_FALSE(manager.hasPermission("photos"));

    // Compares the profile objects themselves, so a new profile with equal fields would fail here.
    EXPECT_EQ(settle(manager.queryProfile())->value.objectAs<VKOwnProfile>(), profile);
    EXPECT_EQ(pageCalls("vk_query_profile"), 1u);

    // The start-up query's line shows the profile without its login material.
    const auto lines = linesOf("vk");
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches only at the start of the line, which makes this a prefix
    // check.
    EXPECT_EQ(lines[0].text.rfind("Profile updated: ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find(kVKUser), std::string::npos) << lines[0].text;
    // Goes through the lines of every sender, since the key could also leak through the page
    // bridge or the manager.
    for (const auto& line : timed)
        EXPECT_EQ(line.text.find(kVKAuthKey), std::string::npos) << line.text;
}

// The manager turns a failed profile query into a successful null result and a log line, and keeps
// nothing, so a later query goes to the page again.
TEST_F(VKTest, AFailedQueryGivesNothingAndTheNextAsksAgain) {
    pageAnswers("vk_query_profile", {"\"page says no\""}, false);
    VKManager& manager = start();
    const auto first = settle(manager.queryProfile());
    EXPECT_TRUE(first->success);
    EXPECT_TRUE(first->value.isNull());
    EXPECT_EQ(manager.getCurrentProfile(), nullptr);
    // One line for two askers: the start-up query and the explicit one shared a single failed page
    // call.
    ASSERT_EQ(linesOf("vkmanager").size(), 1u);
    EXPECT_EQ(linesOf("vkmanager")[0].text, "Failed to fetch profile: page says no");
    EXPECT_EQ(linesOf("vk").back().text, "Profile updated: null");

    pageAnswers("vk_query_profile", {profileAnswer()});
    const auto second = settle(manager.queryProfile());
    // Calls are counted over the whole test, so 2 means one failed call and one new one.
    EXPECT_EQ(pageCalls("vk_query_profile"), 2u);
    EXPECT_TRUE(second->value.objectAs<VKOwnProfile>());
}

// Malformed answers must reject with a message naming the function and the field. An id of the
// wrong type, such as the number 777001, is reported as missing instead of being converted to
// text.
TEST_F(VKTest, PageProfileAnswersAreOutsideInput) {
    const struct {
        std::string answer;
        std::string outcome;
    } cases[] = {
        {"null", "rejected: vk_query_profile: the answer is null, not an object"},
        {"\"777001\"", "rejected: vk_query_profile: the answer is String, not an object"},
        {"{\"app_id\":\"5123456\",\"auth_key\":\"k\"}",
         "rejected: vk_query_profile: \"user_id\" is missing"},
        {"{\"app_id\":\"5123456\",\"user_id\":777001,\"auth_key\":\"k\"}",
         "rejected: vk_query_profile: \"user_id\" is missing"},
        {"{\"app_id\":\"5123456\",\"user_id\":\"7\"}",
         "rejected: vk_query_profile: \"auth_key\" is missing"},
    };
    // Asks the connection directly, because the manager would replace these rejections with null
    // and hide their messages.
    connection = std::make_shared<VKConnectionJS>(api, purchases, socialService);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        pageAnswers("vk_query_profile", {c.answer});
        EXPECT_EQ(describe(*settle(connection->query_profile())), c.outcome);
    }
    // Names and permissions of the wrong type count as missing.
    pageAnswers("vk_query_profile",
                {"{\"app_id\":\"5123456\",\"user_id\":\"7\",\"auth_key\":\"k\",\"name\":5,"
                 "\"permissions\":{\"friends\":\"yes\",\"wall\":true}}"});
    const auto profile = settle(connection->query_profile())->value.objectAs<VKOwnProfile>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, "");
    // The page sent the text "yes"; only a JSON true grants a permission.
    EXPECT_FALSE(profile->isGranted("friends"));
    EXPECT_TRUE(profile->isGranted("wall"));
}

// Callers that ask while a friends query is pending share its page call and its result. Unlike the
// profile, the list is dropped once delivered.
TEST_F(VKTest, FriendsQueriesAreSharedWhileOneIsUnderWay) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    VKManager& manager = start();
    pageAnswers("vk_query_friends", {"[\"11\",\"12\"]"});
    const auto a = watch(manager.queryFriends());
    const auto b = watch(manager.queryFriends());
    drain();
    EXPECT_EQ(pageCalls("vk_query_friends"), 1u);
    EXPECT_EQ(describe(*a), "[\"11\",\"12\"]");
    EXPECT_EQ(describe(*b), "[\"11\",\"12\"]");

    // Lists are not kept; a failure reaches every caller.
    pageAnswers("vk_query_friends", {"\"offline\""}, false);
    const auto c = watch(manager.queryFriends());
    const auto d = watch(manager.queryFriends());
    drain();
    // One call for the first pair and one for the second: c and d shared a call, but the earlier
    // list was not reused.
    EXPECT_EQ(pageCalls("vk_query_friends"), 2u);
    EXPECT_EQ(describe(*c), "rejected: offline");
    EXPECT_EQ(describe(*d), "rejected: offline");
}

// The account must hold a VK identity whose user id and application id both equal those of the
// page's profile; a match on one of them is not enough.
TEST_F(VKTest, ConnectedOnlyForTheAccountsVKIdentityOfThisApplication) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    VKManager& manager = start();
    EXPECT_FALSE(manager.isConnected(model));  // no profile yet, no account
    // Delivers the start-up profile, so from here on the result depends on the account alone.
    drain();
    const struct {
        const char* name;
        std::vector<std::shared_ptr<const UserProvider>> providers;
        bool connected;
    } cases[] = {
        {"no providers", {}, false},
        {"same uid, another app", {std::make_shared<UserProviderVK>(kVKUser, "7654321")}, false},
        {"another uid", {std::make_shared<UserProviderVK>("777002", kVKApp)}, false},
        {"the identity", {std::make_shared<UserProviderVK>(kVKUser, kVKApp)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call makes a fresh account, so identities from earlier cases don't add up.
        model.setAccount(c.providers);
        EXPECT_EQ(manager.isConnected(model), c.connected);
        EXPECT_EQ(manager.getCurrentProfile()->matchesUserInfo(model.current->info), c.connected);
    }
    model.current.reset();
    // The profile is still kept, yet without a current account there is nothing to match it with.
    EXPECT_FALSE(manager.isConnected(model));
}

TEST_F(VKTest, WithoutAConnectionTheOperationsRaise) {
    // A null connection still yields an instance, so callers can ask isAvailable() without
    // checking the pointer first.
    VKManager::InitializeInstance(nullptr);
    VKManager& manager = *VKManager::Instance();
    EXPECT_FALSE(manager.isAvailable());
    const std::function<void()> operations[] = {
        [&] { manager.queryProfile(); },         [&] { manager.login(); },
        [&] { manager.queryFriends(); },         [&] { manager.inviteFriends({}); },
        [&] { manager.requestPermission("x"); },
    };
    // These raise during the call itself; there is no promise to watch. The checks after the loop
    // show the calls that answer false instead.
    for (const auto& op : operations) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), "no vk connection");
        }
    }
    EXPECT_FALSE(manager.isConnected(model));
    EXPECT_FALSE(manager.logout());
    VKFriendsProvider provider(model, model.auth);
    // The provider reports the missing connection as a rejection, so its callers need not catch
    // the exception.
    EXPECT_EQ(describe(*settle(provider.query_friend_uids())), "rejected: no vk");
}

// The page's purchase callback reaches Lua only while a model is bound and has a current account.
// The steps add one condition at a time, then take the model away again.
TEST_F(VKTest, PurchaseNoticesReachTheScriptsOnlyWithABoundModelAndAnAccount) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    VKManager& manager = start();
    page.callback("vk_update_purchases");
    EXPECT_EQ(notices("vk"), 0);
    manager.bind_game_model(&model);
    page.callback("vk_update_purchases");
    EXPECT_EQ(notices("vk"), 0);
    // An account without any linked provider is enough; notices don't require a VK identity. Both
    // callbacks that follow are delivered, none merged, hence the count of 2.
    model.setAccount({});
    page.callback("vk_update_purchases");
    page.callback("vk_update_purchases");
    EXPECT_EQ(notices("vk"), 2);
    manager.bind_game_model(nullptr);
    page.callback("vk_update_purchases");
    EXPECT_EQ(notices("vk"), 2);
}

TEST_F(VKTest, AskingForAPermissionQueriesTheProfileAgain) {
    // The first answer serves the start-up query, the second the query made after the permission
    // request.
    pageAnswers("vk_query_profile", {profileAnswer(false), profileAnswer(true)});
    VKManager& manager = start();
    drain();
    EXPECT_FALSE(manager.hasPermission("friends"));
    pageAnswers("vk_request_permission", {"\"denied\""}, false);
    // The page rejects the request, but the result comes from the profile queried afterwards,
    // which now grants "friends". The refreshed profile decides, not the reply to the request.
    EXPECT_EQ(describe(*settle(manager.requestPermission("friends"))), "true");
    EXPECT_EQ(page.argsOf("vk_request_permission"), std::vector<std::string>{"[\"friends\"]"});
    EXPECT_EQ(pageCalls("vk_query_profile"), 2u);
    // Granted now: no further page call.
    EXPECT_EQ(describe(*settle(manager.requestPermission("friends"))), "true");
    EXPECT_EQ(pageCalls("vk_request_permission"), 1u);
}

TEST_F(VKTest, ProductsBecomeVotePricedProducts) {
    connection = std::make_shared<VKConnectionJS>(api, purchases, socialService);
    pageAnswers("vk_query_products",
                {"[{\"id\":\"gems_1\",\"pay_amount\":0.99,\"price_votes\":7,\"price_string\":\"\"},"
                 "{\"id\":\"gems_2\",\"pay_amount\":4.99,\"price_votes\":35,"
                 "\"price_string\":\"35 голосов!\"}]"});
    // Neither returned id was asked for: the page's list is taken whole, without filtering by the
    // requested ids.
    const auto o = settle(connection->queryProducts({"ignored"}));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    const ValueArray& list = *o->value.asArray();
    ASSERT_EQ(list.size(), 2u);
    const auto first = list[0].objectAs<InappProduct>();
    EXPECT_EQ(first->id, "gems_1");
    EXPECT_EQ(first->priceUSD, 0.99);
    EXPECT_EQ(first->priceValue, "7");
    EXPECT_EQ(first->priceCurrency, "голосов");
    // With no price text from the page, the price is composed from the votes and the currency, 7
    // and "голосов". The second product keeps the page's own text, exclamation mark included.
    EXPECT_EQ(first->priceString, "7 голосов");
    EXPECT_EQ(list[1].objectAs<InappProduct>()->priceString, "35 голосов!");

    pageAnswers("vk_query_products", {"[{\"pay_amount\":1}]"});
    // One bad entry rejects the whole list, and the message gives its index.
    EXPECT_EQ(describe(*settle(connection->queryProducts({}))),
              "rejected: vk_query_products: [0] \"id\" is missing");
    EXPECT_EQ(connection->getRequiredNetwork(), "vk");
    EXPECT_EQ(connection->getPriceModel(), "vk");
}

// The order is first looked up by its id, then searched for among the purchases. Both ways keep
// being refused, so the purchase ends in a rejection although the page reported an order.
TEST_F(VKTest, AnOrderThatNeverResolvesIsLookedUpSevenTimesEachWayThenRejected) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    start();
    drain();
    pageAnswers("vk_purchase", {"\"order-1\""});
    iap->refuse("vk_get_purchase", Record{{"code", "not_found"}}, true);
    iap->refuse("vk_get_purchases", Record{{"code", "busy"}}, true);
    const int64_t begin = host.clock().nowMs();
    const auto o = settle(connection->purchase(std::make_shared<InappProduct>("gems_1")));
    EXPECT_EQ(describe(*o), "rejected: purchase complete but unable to resolve");
    // Each way pauses for 1+1+2+3+3+3 = 13 s between its seven tries, and two ways make 26 s of
    // fake time.
    EXPECT_EQ(host.clock().nowMs() - begin, 26000);

    const auto calls = iap->calls();
    ASSERT_EQ(calls.size(), 14u);
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(calls[i].method, i < 7 ? "vk_get_purchase" : "vk_get_purchases") << i;
    // The order type is "real" because SetUp turned test mode off.
    EXPECT_EQ(kestrel::JsonText::compact(Value(calls[0].args)),
              "{\"vk_auth_token\":\"" + SocialGolden()["vk page"] +
                  "\",\"order_type\":\"real\",\"order_id\":\"order-1\"}");
    // The tries' fake times: pauses of 1, 1, 2, 3, 3, 3 s each way.
    std::vector<int64_t> at;
    // Each failed try logs one line, so the times of these lines are the times of the tries.
    for (const auto& line : linesOf("vkiap"))
        at.push_back(line.ms - begin);
    // 13000 appears twice because the search of the purchases starts at once after the seventh
    // lookup fails, with no pause between the two ways.
    const std::vector<int64_t> expected = {0,     1000,  2000,  4000,  7000,  10000, 13000,
                                           13000, 14000, 15000, 17000, 20000, 23000, 26000};
    EXPECT_EQ(at, expected);
    EXPECT_EQ(linesOf("vkiap")[0].text, "Inapp resolve failed: {\"code\":\"not_found\"}");
}

TEST_F(VKTest, WithoutAnOrderIdThePurchaseIsTheFirstUnconsumedOneOfTheProduct) {
    // Replaces the settings made in SetUp, so the orders below are asked for as test orders.
    VKAppInfo::Initialize(Record{{"app-id", kVKApp}, {"test-mode", true}});
    connection = std::make_shared<VKConnectionJS>(api, purchases, socialService);
    pageAnswers("vk_purchase", {"\"\""});
    iap->answer(
        "vk_get_purchases",
        Record{{"purchases",
                ValueArray{PurchaseRecord("p1", "gems_1", true), PurchaseRecord("p2", "coins"),
                           PurchaseRecord("p3", "gems_1"), PurchaseRecord("p4", "gems_1")}}});
    const int64_t begin = host.clock().nowMs();
    const auto o = settle(connection->purchase(std::make_shared<InappProduct>("gems_1")));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    // p1 is already consumed and p2 is another product, which leaves p3 and p4; the earlier in the
    // list wins.
    EXPECT_EQ(o->value.objectAs<InappPurchase>()->id, "p3");
    // The first try comes without a pause, so a purchase found there costs no fake time.
    EXPECT_EQ(host.clock().nowMs(), begin);
    ASSERT_EQ(iap->calls().size(), 1u);
    EXPECT_EQ(iap->calls()[0].method, "vk_get_purchases");
    EXPECT_EQ(page.argsOf("vk_purchase"), std::vector<std::string>{"[\"gems_1\"]"});

    // Test orders are asked for in test mode; an order found on its third try.
    pageAnswers("vk_purchase", {"\"order-9\""});
    // A null purchase and an answer without the field both mean "not there yet" and lead to
    // another try; the third answer then ends the search.
    iap->answer("vk_get_purchase", Record{{"purchase", nullptr}});
    iap->answer("vk_get_purchase", Record{});
    iap->answer("vk_get_purchase", Record{{"purchase", PurchaseRecord("p9", "gems_1")}});
    const int64_t again = host.clock().nowMs();
    const auto found = settle(connection->purchase(std::make_shared<InappProduct>("gems_1")));
    ASSERT_TRUE(found->success) << messageOf(found->value);
    EXPECT_EQ(found->value.objectAs<InappPurchase>()->id, "p9");
    // Two pauses of 1 s lie before the third try.
    EXPECT_EQ(host.clock().nowMs() - again, 2000);
    // Call 0 was the earlier purchase search, so index 1 is the first lookup of this order.
    EXPECT_EQ(*iap->calls()[1].args.find("order_type"), Value("test"));
    // Before any profile answer the calls carry no auth material.
    EXPECT_TRUE(iap->calls()[1].args.find("vk_auth_token")->isNull());
}

TEST_F(VKTest, ProgressRecordsCarryTheGoldenPayloadAndHash) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    start();
    drain();
    auto golden = SocialGolden();
    social->answer("save", Record{{"ok", true}});
    connection->submit_score(42);
    // submit_score gives the test nothing to wait on, so the log line marks its end. Waiting here
    // also fixes the order of the recorded calls: score at 0, level at 1.
    runUntil([&] { return linesOf("vksocial").size() == 1; });
    connection->submit_level(17);
    runUntil([&] { return linesOf("vksocial").size() == 2; });
    const auto calls = social->calls();
    ASSERT_EQ(calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "score" : "level";
        EXPECT_EQ(calls[i].method, "save");
        EXPECT_EQ(*calls[i].args.find("vk_auth_token"), Value(golden["vk page"]));
        EXPECT_EQ(calls[i].args.find("save_data")->asString(), golden[name + " payload"]);
        EXPECT_EQ(calls[i].args.find("save_hash")->asString(), golden[name + " save_hash"]);
    }
    EXPECT_EQ(linesOf("vksocial")[0].text, "Submit successful");
    EXPECT_EQ(social->game.batches()[0].api, "VKSocial:0.0.1");
    EXPECT_EQ(VKSocialService::SaveHash(golden["score payload"], "", kHashKey),
              golden["score without auth save_hash"]);
    // One character of the payload changes the hash.
    EXPECT_NE(VKSocialService::SaveHash(golden["score payload"] + "A", golden["vk page"], kHashKey),
              golden["score save_hash"]);

    VKSocialService keyless{VKSocialService::Settings{social->url(), ""}};
    EXPECT_EQ(describe(*settle(keyless.save(std::string("a"), Record{{"score", 1}}))),
              "rejected: the VK social service has no hash key (call \"save\")");
}

// The server's answer marks missions by their number as text. Only a boolean true under "3"
// counts; another mission's mark, the text "yes", a missing record or null all resolve to false
// without rejecting.
TEST_F(VKTest, AMissionCountsWhenTheServerMarksItTrue) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    start();
    drain();
    const struct {
        Value answer;
        std::string outcome;
    } cases[] = {
        {Record{{"missions", Record{{"3", true}}}}, "true"},
        {Record{{"missions", Record{{"3", false}, {"4", true}}}}, "false"},
        {Record{{"missions", Record{{"3", "yes"}}}}, "false"},
        {Record{}, "false"},
        {Value(nullptr), "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kestrel::JsonText::compact(c.answer));
        social->answer("save", c.answer);
        EXPECT_EQ(describe(*settle(connection->submit_mission(3))), c.outcome);
    }
    EXPECT_EQ(social->calls()[0].args.find("save_data")->asString(),
              SocialGolden()["missions payload"]);
    EXPECT_EQ(social->calls()[0].args.find("save_hash")->asString(),
              SocialGolden()["missions save_hash"]);
    // A refusal by the server, unlike an answer without the mark, rejects the promise, so callers
    // can tell "not completed" from "not known".
    social->refuse("save", Record{{"code", "bad_hash"}});
    const auto refused = settle(connection->submit_mission(3));
    EXPECT_TRUE(refused->settled);
    EXPECT_FALSE(refused->success);
}

TEST_F(VKTest, PushSettingsGoWithTheLastProfilesMaterial) {
    pageAnswers("vk_query_profile", {profileAnswer()});
    VKManager& manager = start();
    // The call is made before settle() delivers the start-up profile, so the connection has no
    // material yet and rejects.
    EXPECT_EQ(describe(*settle(connection->install_notifications(false, true))),
              "rejected: install_notifications: no VK profile has been queried");
    settle(manager.queryProfile());
    // Stops the test before the dereference below if there is no material.
    ASSERT_TRUE(connection->authMaterial());
    // The two flags differ, so passing them on in the wrong order would fail the checks for
    // "others" and "game_completed".
    expectPushSettings([&] { return connection->install_notifications(false, true); },
                       VKPush::Instance(), "VKPush:0.0.1", "vk_auth_token",
                       *connection->authMaterial());
}

TEST_F(VKTest, PromotionGiftsAndPostsGoToThePage) {
    connection = std::make_shared<VKConnectionJS>(api, purchases, socialService);
    pageAnswers("vk_get_promo_gift", {"1"});
    pageAnswers("vk_use_promo_gift", {"0"});
    EXPECT_EQ(describe(*settle(connection->hasPromoGift(5))), "1");
    EXPECT_EQ(describe(*settle(connection->usePromoGift(5))), "0");
    EXPECT_EQ(page.argsOf("vk_get_promo_gift"), std::vector<std::string>{"[5]"});
    EXPECT_EQ(page.argsOf("vk_use_promo_gift"), std::vector<std::string>{"[5]"});

    pageAnswers("vk_make_post", {"\"blocked\""}, false);
    // Sharing a post returns nothing the test could wait for; a failure shows only in the log.
    connection->sharePost("post-7");
    drain();
    ASSERT_EQ(linesOf("vksocial").size(), 1u);
    EXPECT_EQ(linesOf("vksocial")[0].text, "Post post-7 failed: blocked");
    EXPECT_EQ(describe(*settle(connection->login())), "rejected: does not have login");
    page.answer("vk_invite_friends", "null");
    // The page's null answer still counts as success.
    EXPECT_EQ(describe(*settle(connection->invite_friends({Value("1")}))), "true");
    // The given friend id is not passed on: the page function is called without arguments.
    EXPECT_EQ(page.argsOf("vk_invite_friends"), std::vector<std::string>{"[]"});
}

}  // namespace
}  // namespace match3::testing

namespace match3::testing {
namespace {

// The provider takes the page's friend ids and has the auth service map them to game accounts, but
// only once the player's account matches the VK profile.
TEST_F(VKTest, TheFriendsOfTheConnectedPlayerAreResolvedByTheAuthService) {
    FakeIapServer authServer("/api/auth");
    authServer.answer("resolve_vk_users", Record{{"11", "uid-a"}});
    model.auth.configure(AuthService::Settings::Fixed(authServer.url(), {"", kVKApp, "", "", ""}));
    pageAnswers("vk_query_profile", {profileAnswer()});
    start();
    drain();
    VKFriendsProvider provider(model, model.auth);
    // The profile is known but no account is set, which gives a different message from the one for
    // a missing connection.
    EXPECT_EQ(describe(*settle(provider.query_friend_uids())), "rejected: vk not connected");
    model.setAccount({std::make_shared<UserProviderVK>(kVKUser, kVKApp)});
    pageAnswers("vk_query_friends", {"[\"11\",\"12\"]"});
    // The server knows only "11", so "12" is simply absent from the result and causes no error.
    EXPECT_EQ(describe(*settle(provider.query_friend_uids())), "{\"11\":\"uid-a\"}");
    ASSERT_EQ(authServer.calls().size(), 1u);
    EXPECT_EQ(kestrel::JsonText::compact(Value(authServer.calls()[0].args)),
              "{\"vk_uids\":[\"11\",\"12\"],\"vk_app\":\"5123456\"}");
    EXPECT_EQ(linesOf("friends").back().text, "got friends array: [\"11\",\"12\"]");
}

// The application id must be text made of decimal digits; the number 5123456 is refused. Test mode
// needs a boolean true, and a missing value or the text "yes" gives real orders.
TEST(VKAppInfoTest, SettingsNameWhatIsWrong) {
    const struct {
        Value settings;
        std::string outcome;
    } cases[] = {
        {Record{{"app-id", "5123456"}, {"test-mode", true}}, "5123456 test"},
        {Record{{"app-id", "5123456"}, {"test-mode", "yes"}}, "5123456 real"},
        {Record{{"app-id", "5123456"}}, "5123456 real"},
        {Record{{"app-id", 5123456}},
         "error: VK application settings: \"app-id\" is missing or not decimal digits"},
        {Record{{"app-id", "51x"}},
         "error: VK application settings: \"app-id\" is missing or not decimal digits"},
        {Value("5123456"), "error: VK application settings are String, not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Every case starts without settings; otherwise the null check after a failure could see
        // the instance left by the case before.
        VKAppInfo::ResetForTesting();
        std::string outcome;
        try {
            VKAppInfo::Initialize(c.settings);
            const VKAppInfo* info = VKAppInfo::Instance();
            outcome = info->app_id + (info->test_mode ? " test" : " real");
            // None of the settings mention in-app purchases, so they are allowed by default.
            EXPECT_TRUE(info->allow_inapps);
        } catch (const kestrel::Error& e) {
            outcome = std::string("error: ") + e.what();
            EXPECT_EQ(VKAppInfo::Instance(), nullptr);
        }
        EXPECT_EQ(outcome, c.outcome);
    }
    // This test has no fixture to clean up after it, so it removes the shared settings itself.
    VKAppInfo::ResetForTesting();
}

}  // namespace
}  // namespace match3::testing
