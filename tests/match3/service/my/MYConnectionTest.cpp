/*
 * Tests MYConnection, which joins three parties: the page that answers my_ calls, the purchase
 * service played by FakeIapServer, and the scripts that are told about purchases. A profile query
 * comes first in most flows, because the connection keeps its authentication material and sends it
 * with later purchase and push requests. Buying takes two stages: the page completes the payment,
 * then the connection asks the purchase service repeatedly until an unconsumed purchase of the
 * product is listed. The connection, application info, purchase service and push service are
 * process-wide, so what a test configures is also undone.
 */
#include "match3/service/my/MYConnection.h"

#include <gtest/gtest.h>

#include "../inapp/FakeIapServer.h"
#include "../social/PortalPageTest.h"
#include "../user/FakeUserModel.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderMY.h"
#include "match3/service/user/UserProviderOK.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The material expected from a profile is the application id, the signature and the parameters
// joined by dollar signs, so 777001 must match the id given to MYAppInfo in the fixture.
constexpr const char* kSig = "sig-fixture-1f2e";
constexpr const char* kParams = "uid=15&session=ab";
// tests/tools/portal_auth_golden.py
constexpr const char* kMaterial = "777001$sig-fixture-1f2e$uid=15&session=ab";
const std::string kProfile = std::string("{\"user_id\":\"15\",\"auth_sig\":\"") + kSig +
                             "\",\"auth_params\":\"" + kParams +
                             "\",\"name\":\"Ann\",\"photo\":\"https://m/1\"}";

class MYConnectionTest : public testing::PortalPageTestOf<http_testing::HttpTest> {
protected:
    MYConnectionTest() {
        Secrets({kSig, kParams, kMaterial});
        // Set in the constructor and not in SetUp(), so the application id is in place before any
        // connection is created.
        MYAppInfo::SetInstance(std::make_unique<MYAppInfo>("777001"));
    }
    // The connection goes first, while the application info still exists. The purchase service
    // returns to default settings so that the address of this test's fake server does not outlive
    // it; iap itself is destroyed after this body.
    ~MYConnectionTest() override {
        MYConnection::SetInstance(nullptr);
        MYAppInfo::SetInstance(nullptr);
        InappService::Instance().configure(InappService::Settings{});
    }
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        iap = std::make_unique<testing::FakeIapServer>();
        InappService::Instance().configure(InappService::Settings{iap->url()});
    }
    // Creates the process-wide connection on first use, and creates a new one if a test has
    // removed it.
    MYConnection& connection() {
        if (!MYConnection::Instance())
            MYConnection::SetInstance(std::make_unique<MYConnection>(JSApi::Instance()));
        return *MYConnection::Instance();
    }
    // Besides returning the profile, this leaves its material in the connection. Tests of signed
    // requests therefore call it first and ignore the result.
    std::shared_ptr<MYOwnProfile> profile() {
        answer("my_query_profile", kProfile);
        auto o = watch(connection().query_profile());
        run();
        EXPECT_TRUE(o->success) << messageOf(o->value);
        return o->value.objectAs<MYOwnProfile>();
    }
    size_t lookups() const {
        size_t n = 0;
        for (const auto& call : iap->calls())
            n += call.method == "my_get_purchases";
        return n;
    }

    std::unique_ptr<testing::FakeIapServer> iap;
};

TEST_F(MYConnectionTest, TheProfileCarriesTheThreeFieldsAsItsMaterialAndEveryQueryAsks) {
    auto p = profile();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->user_id, "15");
    EXPECT_EQ(p->auth_token, kMaterial);
    EXPECT_EQ(p->name, "Ann");
    EXPECT_EQ(p->photo, "https://m/1");
    EXPECT_EQ(connection().authMaterial(), std::optional<std::string>(kMaterial));
    // The connection does not cache the profile: a second query makes a second page call.
    profile();
    EXPECT_EQ(callsOf("my_query_profile"), 2u);
    // A bad answer rejects with the page function's name in front. In the second row user_id and
    // auth_sig are present, so auth_params is the first field reported missing.
    const std::pair<const char*, const char*> cases[] = {
        {"null", "my_query_profile: the page gave no answer object"},
        {"{\"user_id\":\"15\",\"auth_sig\":\"s\"}",
         "my_query_profile: the answer has no text \"auth_params\""},
    };
    for (const auto& [reply, message] : cases) {
        answer("my_query_profile", reply);
        auto o = watch(connection().query_profile());
        run();
        EXPECT_FALSE(o->success);
        EXPECT_EQ(messageOf(o->value), message);
    }
}

TEST_F(MYConnectionTest, AProfileMatchesTheMYProviderOfTheConfiguredApplication) {
    auto p = profile();
    ASSERT_TRUE(p);
    // Kind of provider, user id and application id must all agree. The last row has the right two
    // ids but belongs to OK, so it does not match.
    const std::pair<std::shared_ptr<const UserProvider>, bool> cases[] = {
        {nullptr, false},
        {std::make_shared<UserProviderMY>("15", "777001"), true},
        {std::make_shared<UserProviderMY>("15", "other"), false},
        {std::make_shared<UserProviderMY>("16", "777001"), false},
        {std::make_shared<UserProviderOK>("15", "777001"), false},
    };
    for (const auto& [provider, matches] : cases) {
        UserInfo info;
        if (provider)
            info.withProvider(provider);
        EXPECT_EQ(p->matchesUserInfo(info), matches);
    }
}

TEST_F(MYConnectionTest, InvitationsProductsAndPosts) {
    answer("my_invite_friends", "\"a,b,c\"");
    auto three = watch(connection().invite_friends());
    run();
    EXPECT_EQ(kestrel::JsonText::compact(three->value), "[\"a\",\"b\",\"c\"]");
    // An answer that is not comma-separated text gives null, even when it is already an array.
    answer("my_invite_friends", "[\"a\"]");
    auto other = watch(connection().invite_friends());
    run();
    EXPECT_TRUE(other->value.isNull());

    // The first product has an empty price_string, so its text is built from price_mys and the
    // currency: 7 becomes "7 ОК". The second has its own text, which is kept, and no offer_id, so
    // its id stands in.
    answer("my_query_products",
           "[{\"id\":\"gems1\",\"pay_amount\":0.99,\"price_mys\":7,\"price_string\":\"\","
           "\"offer_id\":\"o-1\"},{\"id\":\"gems2\",\"pay_amount\":2,\"price_mys\":14,"
           "\"price_string\":\"14 MY\"}]");
    auto products = watch(connection().queryProducts({"ignored"}));
    run();
    ASSERT_TRUE(products->success) << messageOf(products->value);
    const ValueArray& list = *products->value.asArray();
    ASSERT_EQ(list.size(), 2u);
    const auto first = list[0].objectAs<InappProduct>();
    EXPECT_EQ(first->id, "gems1");
    EXPECT_EQ(first->offer_id, "o-1");
    EXPECT_EQ(first->priceUSD, 0.99);
    EXPECT_EQ(first->priceValue, "7");
    EXPECT_EQ(first->priceCurrency, "ОК");
    EXPECT_EQ(first->priceString, "7 ОК");
    EXPECT_EQ(list[1].objectAs<InappProduct>()->offer_id, "gems2");
    EXPECT_EQ(list[1].objectAs<InappProduct>()->priceString, "14 MY");
    // The ids given to queryProducts() are not passed on; the page receives no arguments.
    EXPECT_EQ(page.argsOf("my_query_products"), std::vector<std::string>{"[]"});
    // Here pay_amount is the text "1". It is not converted to a number, and the whole query is
    // rejected.
    answer("my_query_products", "[{\"id\":\"g\",\"pay_amount\":\"1\",\"price_mys\":1}]");
    auto bad = watch(connection().queryProducts({}));
    run();
    EXPECT_EQ(messageOf(bad->value), "my_query_products: the answer has no number \"pay_amount\"");

    page.answerLater("my_make_post");
    // The test does not look at any result of sharePost(): a failed post shows as a line in the
    // "mysocial" log.
    connection().sharePost("p7");
    settleLast(false, "\"denied\"");
    EXPECT_EQ(linesOf("mysocial"), std::vector<std::string>{"Post p7 failed: denied"});
    EXPECT_EQ(page.argsOf("my_make_post"), std::vector<std::string>{"[\"p7\"]"});
    EXPECT_EQ(connection().getRequiredNetwork(), "my");
    EXPECT_EQ(connection().getPriceModel(), "my");
}

TEST_F(MYConnectionTest, APurchaseResolvesWithTheFirstUnconsumedPurchaseOfTheProduct) {
    profile();
    // The answers are used in order. The first lookup finds nothing and the second lists three
    // purchases: p1 is already consumed, p2 is for another product, so p3 is the result.
    iap->answer("my_get_purchases", Record{{"purchases", ValueArray{}}});
    iap->answer("my_get_purchases",
                Record{{"purchases", ValueArray{testing::PurchaseRecord("p1", "gems", true),
                                                testing::PurchaseRecord("p2", "other"),
                                                testing::PurchaseRecord("p3", "gems")}}});
    auto product = std::make_shared<InappProduct>("gems");
    // Two ids are in play: the page is asked to sell offer "o-9", while the purchase list is
    // matched by the product id "gems".
    product->withOfferID("o-9");
    answer("my_purchase", "null");
    auto o = watch(connection().purchase(product));
    // run() delivers the page's answer, and runUntil() then carries the lookups on until the
    // purchase is found.
    run();
    runUntil([&] { return o->settled; });
    ASSERT_TRUE(o->success) << messageOf(o->value);
    EXPECT_EQ(o->value.objectAs<InappPurchase>()->id, "p3");
    EXPECT_EQ(page.argsOf("my_purchase"), std::vector<std::string>{"[\"o-9\"]"});
    EXPECT_EQ(lookups(), 2u);
    EXPECT_EQ(iap->calls()[0].args.find("my_auth_token")->asString(), kMaterial);
    // Consuming and fetching go to the purchase service with the same material.
    iap->answer("my_consume_purchase", true);
    auto consumed = watch(connection().consumePurchase(o->value.objectAs<InappPurchase>()));
    runUntil([&] { return consumed->settled; });
    EXPECT_TRUE(consumed->success);
    const auto call = iap->calls().back();
    EXPECT_EQ(call.method, "my_consume_purchase");
    EXPECT_EQ(call.args.find("purchase_id")->asString(), "p3");
    EXPECT_EQ(call.args.find("my_auth_token")->asString(), kMaterial);
    iap->answer("my_get_purchases", Record{{"purchases", ValueArray{}}});
    auto fetched = watch(connection().fetchPurchases());
    runUntil([&] { return fetched->settled; });
    EXPECT_TRUE(fetched->success);
    // Two lookups came from the purchase and one from fetchPurchases().
    EXPECT_EQ(lookups(), 3u);
}

TEST_F(MYConnectionTest, APurchaseNeverListedRejectsAfterTheSeventhTryAndThirteenSeconds) {
    profile();
    // The first lookup is refused and the later ones return an empty list, so a refusal uses up a
    // try but does not end the search: one refusal and six empty lists make seven.
    iap->refuse("my_get_purchases", Record{{"code", "internal"}});
    iap->answer("my_get_purchases", Record{{"purchases", ValueArray{}}}, true);
    answer("my_purchase", "null");
    auto o = watch(connection().purchase(std::make_shared<InappProduct>("gems")));
    run();
    // The clock is read after the page has answered, so the 13000 ms cover the waiting for the
    // purchase service.
    const int64_t start = host.clock().nowMs();
    runUntil([&] { return o->settled; });
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value), "purchase complete but unable to resolve");
    EXPECT_EQ(lookups(), 7u);
    EXPECT_EQ(host.clock().nowMs() - start, 13000);
    // Seven tries leave one line, so the empty lists are not logged one by one.
    EXPECT_EQ(linesOf("myiap").size(), 1u);
    // A failed page call rejects with the page's reason.
    page.answerLater("my_purchase");
    auto failed = watch(connection().purchase(std::make_shared<InappProduct>("gems")));
    settleLast(false, "\"cancelled\"");
    // The page's reason is passed on as it is, without a prefix.
    EXPECT_EQ(failed->value, Value("cancelled"));
}

TEST_F(MYConnectionTest, PurchaseNoticesReachTheScriptsOnlyWithABoundModelAndAnAccount) {
    kestrel::LuaContext lua("application");
    lua.openLibs();
    kestrel::luatest::Eval(lua, "calls = 0 function OnMYUpdatePurchases() calls = calls + 1 end");
    testing::FakeUserModel model;
    model.luaState = &lua;
    std::shared_ptr<UserState> current;
    // Called for its side effect: the connection must exist before the page sends its notice.
    connection();
    page.callback("my_update_purchases");
    // The account is read through the function at each notice, so setting current later takes
    // effect without binding again. The three notices so far meet no model, a model without an
    // account, and both; the last one alone reaches the script.
    connection().bind_game_model(&model, [&] { return current; });
    page.callback("my_update_purchases");
    current = UserState::CreateNewUser(model);
    page.callback("my_update_purchases");
    EXPECT_EQ(kestrel::luatest::Eval(lua, "return calls"), Value(1));
    // Unbinding stops the notices. It also matters for lifetime: the model and the function refer
    // to locals of this test, while the connection lives until the fixture is destroyed.
    connection().bind_game_model(nullptr, {});
    page.callback("my_update_purchases");
    EXPECT_EQ(kestrel::luatest::Eval(lua, "return calls"), Value(1));
    current->dispose();
}

TEST_F(MYConnectionTest, PushSettingsCarryTheLastProfilesMaterial) {
    // The push service is a second path on the same fake game server, so its batches are picked
    // out by path below.
    iap->game.service("/api/push");
    MYPush::Instance().configure(iap->game.url("/api/push"));
    profile();
    auto o = watch(connection().install_notifications(true, false));
    runUntil([&] { return o->settled; });
    // MYPush is process-wide, so its address is cleared once the request has settled and before a
    // check can end the test early.
    MYPush::Instance().configure("");
    EXPECT_TRUE(o->success);
    const testing_support::FakeGameServer::Batch* push = nullptr;
    // The batches are held in a local because push points into them.
    const auto batches = iap->game.batches();
    for (const auto& b : batches)
        if (b.path == "/api/push")
            push = &b;
    ASSERT_TRUE(push);
    EXPECT_EQ(push->api, "MYPush:0.0.1");
    const Record& args = *push->requests.at(0).find("args")->asRecord();
    EXPECT_EQ(args.find("my_auth_token")->asString(), kMaterial);
    EXPECT_EQ(args.find("others")->asBool(), true);
    EXPECT_EQ(args.find("game_completed")->asBool(), false);
}

TEST_F(MYConnectionTest, PushSettingsNeedTheMaterialAndTheFriendsNeedTheConnection) {
    // No profile has been queried in this test, so there is no material to send.
    auto refused = watch(connection().install_notifications(true, false));
    AuthService auth{AuthService::Settings{}};
    MYFriendsProvider provider(auth);
    // The provider was created while a connection existed. The refusal shows that it looks for the
    // connection when it is asked for friends.
    MYConnection::SetInstance(nullptr);
    auto none = watch(provider.query_friend_uids());
    run();
    EXPECT_EQ(messageOf(refused->value), "install_notifications: no MY profile has been queried");
    EXPECT_EQ(none->value, Value("no my"));
}

}  // namespace
}  // namespace match3
