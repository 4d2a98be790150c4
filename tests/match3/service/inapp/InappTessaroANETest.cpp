// Google Play purchases over the scripted "inapp" context and the fake purchase service: the
// start-up lines, a connect before every operation, prices from hundredths, the purchase
// outcomes (golden table), store events, the fetch at each activation over the ledger, a
// failed initialisation and a server check that fails and later succeeds.
#include "match3/service/inapp/InappTessaroANE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeIapServer.h"
#include "ane/InappExtension.h"
#include "ane/TessaroANE.h"
#include "data/JsonText.h"
#include "data/NumberText.h"
#include "lifecycle/Application.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PortalStoreInapp.h"
#include "net/HttpTestSupport.h"
#include "platform/headless/ScriptedNativeExtension.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using kestrel::platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// The second argument is 1 for a native success, while the failed initialisation below uses 0. The
// third is 1 here, for JSON, and 0 where this file answers with plain text.
Answer Json(const std::string& json, int64_t afterMs = 0) {
    return Answer::Later(afterMs, 1, 1, json);
}

// Takes pairs of product and purchase id, the reverse of the order in PurchaseRecord and Describe.
// For {"gems_1", "tok-1"} the product is gems_1. An empty vector gives a valid answer with an
// empty list.
std::string StoreList(const std::vector<std::pair<std::string, std::string>>& purchases) {
    std::string out = R"({"status":"ok","purchases":[)";
    for (size_t i = 0; i < purchases.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"product_id":")") + purchases[i].first +
               R"(","purchase_id":")" + purchases[i].second + "\"}";
    return out + "]}";
}

// A purchase as "id product [consumed] [pending]".
std::string Describe(const Value& value) {
    // Anything but a purchase is described by its type name, which is how a null outcome reads
    // "null" in the table of purchase outcomes.
    const auto purchase = value.objectAs<InappPurchase>();
    if (!purchase)
        return value.typeName();
    return purchase->id + " " + purchase->productId + (purchase->consumed ? " consumed" : "") +
           (purchase->pending ? " pending" : "");
}

// Keeps each reported purchase as text taken at the moment of the report, so a flag that changes
// later does not alter what was heard.
class Heard : public InappCallback {
public:
    void onProductsUpdate(const std::vector<InappProduct::Ptr>&) override {}
    void onPurchase(const InappPurchase::Ptr& purchase) override {
        purchases.push_back(Describe(Value(purchase)));
    }
    std::vector<std::string> purchases;
};

class InappTessaroANETest : public http_testing::HttpTest {
protected:
    // Default native answers. A test replaces the ones it needs before start(), which builds the
    // extension from this script. Initialisation answers after 50 ms, which is why several tests
    // run frame(50) first.
    InappTessaroANETest() {
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        auto& inapp = script.contexts["inapp"];
        inapp.answers["initialize"] = {Answer::Later(50, 1, 0, "")};
        inapp.answers["connect"] = {Answer::Later(0, 1, 0, "")};
        inapp.answers["consumePurchase"] = {Answer::Later(0, 1, 0, "consumed")};
    }
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server.reset();
        fake = std::make_unique<FakeIapServer>();
        // The service is configured only now because the address is not known until the fake
        // server exists.
        service.configure(InappService::Settings{fake->url()});
    }
    // Takes things down from the top: the provider first, then the process-wide object it was
    // built over, and last the installed extension pointer, which must be cleared before the
    // member `native` is destroyed.
    ~InappTessaroANETest() override {
        provider.reset();
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(nullptr);
    }
    // May be called again within a test: each call gives a fresh extension with an empty call list
    // and a new provider, while the listener and the fake server stay. The extension has to be
    // installed before getInApp() is used to build the provider.
    InappTessaroANE& start() {
        kestrel::TessaroANE::Instance().resetForTesting();
        native = std::make_unique<ScriptedNativeExtension>(script);
        kestrel::platform::NativeExtension::install(native.get());
        provider =
            std::make_shared<InappTessaroANE>(kestrel::TessaroANE::Instance().getInApp(), service);
        provider->installCallback(heard);
        return *provider;
    }
    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& promise) {
        auto outcome = watch(promise);
        runUntil([&] { return outcome->settled; });
        return outcome;
    }
    // Passes through Inactive first, so that setting Active is a real change even when the
    // application is active already.
    void activate() {
        kestrel::Application::Instance().setState(kestrel::ApplicationState::Inactive);
        kestrel::Application::Instance().setState(kestrel::ApplicationState::Active);
    }
    // Frames until the fake server answered `calls` calls and the answers were taken.
    void settleCalls(size_t calls) {
        // `calls` is the total since the fake server was made and not the number of new calls, so
        // callers count upwards: 2, then 3, then 4.
        runUntil([&] { return fake->calls().size() >= calls; });
        runUntil([&] { return client.active() == 0; });
        // The client being idle does not mean the promise chains have run; these frames let the
        // last steps reach the listener.
        for (int i = 0; i < 5; ++i)
            frame(0);
    }
    std::vector<std::string> lines(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == sender)
                out.push_back(line.level + " " + line.text);
        return out;
    }
    // Queues one answer for one call. A test that expects several checks has to queue one for
    // each, since a call without an answer gets null.
    void confirm(const std::vector<Value>& records) {
        fake->answer("gp_get_purchases", Record{{"purchases", ValueArray(records)}});
    }

    ScriptedNativeExtension::Script script;
    // Owned here but installed as a raw pointer, so it must outlive its installation.
    std::unique_ptr<ScriptedNativeExtension> native;
    std::unique_ptr<FakeIapServer> fake;
    // A member built with empty settings, so that providers can refer to it throughout; SetUp
    // fills in the address.
    InappService service{InappService::Settings{}};
    std::shared_ptr<InappTessaroANE> provider;
    // Shared by every start() of a test, so reports gather here until the test clears them.
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(InappTessaroANETest, StartUpLinesFollowTheNativeAnswerAndEveryOperationConnectsFirst) {
    const std::vector<std::string> late = {
        "trace InApp ANE: inapp initialize run!",
        "trace InApp ANE: inapp initialized!",
        "trace InApp ANE: initialized!",
    };
    start();
    // The native side has not answered yet, so only the line of the call itself is there.
    EXPECT_EQ(lines("inapp"), std::vector<std::string>{late[0]});
    frame(50);
    frame(0);
    EXPECT_EQ(lines("inapp"), late);

    log.lines.clear();
    // Now the native side answers within the call instead of later. The "initialized!" line
    // therefore comes before "initialize run!", the reverse of the first half.
    script.contexts["inapp"].answers["initialize"] = {Answer::Of(kestrel::platform::NativeValue())};
    script.contexts["inapp"].answers["queryPurchases"] = {Json(StoreList({}))};
    start();
    frame(0);
    EXPECT_EQ(lines("inapp"), (std::vector<std::string>{"trace InApp ANE: inapp initialized!",
                                                        "trace InApp ANE: inapp initialize run!",
                                                        "trace InApp ANE: initialized!"}));
    settle(provider->fetchPurchases());
    settle(provider->fetchPurchases());
    // An empty store list has nothing to verify.
    EXPECT_TRUE(fake->calls().empty());
    // The list starts afresh with the second start(). One initialisation serves both fetches, but
    // each fetch connects again before its query.
    EXPECT_EQ(native->callNames("inapp"),
              (std::vector<std::string>{"initialize", "connect", "queryPurchases", "connect",
                                        "queryPurchases"}));
    EXPECT_TRUE(provider->isAvailable());
    EXPECT_EQ(provider->getRequiredNetwork(), "");
    EXPECT_EQ(provider->getPriceModel(), "other");
}

TEST_F(InappTessaroANETest, PricesComeFromHundredthsWithTwoDecimals) {
    // Prices arrive as whole hundredths: 199 must become "1.99", 50 become "0.50" and 19900 become
    // "199.00".
    script.contexts["inapp"].answers["queryProducts"] = {Json(R"({"status":"ok","products":[
        {"product_id":"gems_1","currency":"USD","price":199,"price_string":"$1.99"},
        {"product_id":"gems_0","currency":"USD","price":50,"price_string":"$0.50"},
        {"product_id":"gems_r","currency":"RUB","price":19900,"price_string":"199 ₽"}]})")};
    start();
    const auto o = settle(provider->queryProducts({"gems_1", "gems_0", "gems_r"}));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    std::vector<std::string> seen;
    for (const Value& item : *o->value.asArray()) {
        const auto p = item.objectAs<InappProduct>();
        seen.push_back(p->id + " " + kestrel::NumberText::format(p->priceUSD) + " " +
                       p->priceValue + " " + p->priceCurrency + " " + p->priceString);
    }
    // In the last price text the rouble sign is replaced by a space and letters; with the space
    // already in "199 ₽" that makes two.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"gems_1 199 1.99 USD $1.99", "gems_0 50 0.50 USD $0.50",
                                        "gems_r 19900 199.00 RUB 199  РУБ"}));
    EXPECT_EQ(lines("IAP"), std::vector<std::string>{"warning Got products! 3"});
    EXPECT_EQ(native->callNames("inapp").back(), "queryProducts");

    // Without ids the store is not asked.
    const auto none = settle(provider->queryProducts({}));
    EXPECT_FALSE(none->success);
    EXPECT_EQ(messageOf(none->value), "no product ids");
    // Small and negative amounts: 5 needs a padding zero, and -105 must keep its sign in front of
    // the whole part. INT32_MIN has no positive counterpart in 32 bits, so its sign cannot be
    // dropped without a wider type.
    for (const auto& [price, text] : std::vector<std::pair<int32_t, std::string>>{
             {0, "0.00"}, {5, "0.05"}, {-105, "-1.05"}, {INT32_MIN, "-21474836.48"}})
        EXPECT_EQ(InappTessaroANE::Hundredths(price), text);
}

TEST_F(InappTessaroANETest, APurchaseIsTheConfirmedOneElsePendingElseAllAreReported) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> store;
        // The service's records; none refuses.
        std::optional<std::vector<Value>> verified;
        std::string outcome;
        std::vector<std::string> reported;
    };
    // The order of choice: an unconsumed confirmed purchase of the wanted product, else an
    // unconfirmed one as pending. If neither exists, the purchases found go to the listener and
    // the request rejects. An empty store list is not an error and resolves to null.
    const std::vector<Case> cases = {
        {"confirmed",
         {{"gems_1", "tok-1"}},
         std::vector<Value>{PurchaseRecord("tok-1", "gems_1")},
         "tok-1 gems_1",
         {}},
        {"the service is down: pending",
         {{"gems_1", "tok-2"}},
         std::nullopt,
         "tok-2 gems_1 pending",
         {}},
        {"a confirmed one before a pending one",
         {{"gems_1", "tok-3"}, {"gems_1", "tok-4"}},
         std::vector<Value>{PurchaseRecord("tok-4", "gems_1")},
         "tok-4 gems_1",
         {}},
        {"only other products: reported, then refused",
         {{"coins", "tok-5"}},
         std::vector<Value>{PurchaseRecord("tok-5", "coins")},
         "invalid number of purchases",
         {"tok-5 coins"}},
        {"only a consumed one: reported, then refused",
         {{"gems_1", "tok-6"}},
         std::vector<Value>{PurchaseRecord("tok-6", "gems_1", true)},
         "invalid number of purchases",
         {"tok-6 gems_1 consumed"}},
        {"no purchase", {}, std::vector<Value>{}, "null", {}},
    };
    // One store answer per case, queued in the order of the table, because a single start() serves
    // all the cases.
    auto& answers = script.contexts["inapp"].answers["purchase"];
    for (const Case& c : cases)
        answers.push_back(Json(StoreList(c.store)));
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is shared by the cases, so reports of the previous one have to go first.
        heard->purchases.clear();
        if (c.verified)
            confirm(*c.verified);
        else
            fake->refuse("gp_get_purchases", Record{{"code", "down"}});
        const auto o = settle(provider->purchase(std::make_shared<InappProduct>("gems_1")));
        // One text covers both endings: the purchase when the request succeeded, the message when
        // it was rejected.
        EXPECT_EQ(o->success ? Describe(o->value) : messageOf(o->value), c.outcome);
        EXPECT_EQ(heard->purchases, c.reported);
    }
    // A failed flow rejects with the reading's text; nothing reaches the service.
    answers = {Json(R"({"status":"canceled","error":"USER_CANCELED"})")};
    // A new start() brings in the replaced script; the service keeps its earlier calls, so their
    // number is noted and compared instead of expecting zero.
    start();
    const size_t sent = fake->calls().size();
    const auto failed = settle(provider->purchase(std::make_shared<InappProduct>("gems_1")));
    EXPECT_EQ(messageOf(failed->value), "canceled: USER_CANCELED");
    EXPECT_EQ(fake->calls().size(), sent);
}

TEST_F(InappTessaroANETest, ActivationsReportTheVerifiedPurchasesAndPassOverTheLedger) {
    // The store lists both purchases on every query of this test, as it does for purchases that
    // were not consumed.
    script.contexts["inapp"].answers["queryPurchases"] = {
        Json(StoreList({{"gems_1", "tok-a"}, {"coins", "tok-b"}}))};
    start();
    frame(50);
    // The fetch: verified ones first, then the unconfirmed one pending.
    confirm({PurchaseRecord("tok-b", "coins")});
    const auto fetched = settle(provider->fetchPurchases());
    ASSERT_TRUE(fetched->success);
    std::vector<std::string> listed;
    for (const Value& item : *fetched->value.asArray())
        listed.push_back(Describe(item));
    // The store listed tok-a first; the confirmed tok-b moves ahead of it because verified
    // purchases come before pending ones.
    EXPECT_EQ(listed, (std::vector<std::string>{"tok-b coins", "tok-a gems_1 pending"}));

    // Two activations report the same listed purchases twice.
    confirm({PurchaseRecord("tok-b", "coins")});
    confirm({PurchaseRecord("tok-b", "coins")});
    activate();
    // The explicit fetch was call 1, so the first activation makes it 2.
    settleCalls(2);
    activate();
    settleCalls(3);
    EXPECT_EQ(heard->purchases, (std::vector<std::string>{"tok-b coins", "tok-a gems_1 pending",
                                                          "tok-b coins", "tok-a gems_1 pending"}));
    // Log lines name a purchase by this tag and not by its token.
    const std::string tag = PortalStoreInapp::TokenTag("tok-b");
    // Indexes 0 to 2 are the three start-up lines, so the first activation's lines begin at 3.
    EXPECT_EQ(lines("inapp")[3], "info Fetched 2 background purchases");
    EXPECT_EQ(lines("inapp")[4], "trace reporting purchase " + tag + ": false");

    // Consumption started by the scripts: the flag stays, and the next activation consumes it
    // again instead of crediting it twice.
    const auto bought = fetched->value.asArray()->front().objectAs<InappPurchase>();
    const auto consumed = settle(provider->consumePurchase(bought));
    EXPECT_EQ(consumed->value.asString(), "consumed");
    EXPECT_FALSE(bought->consumed);
    heard->purchases.clear();
    log.lines.clear();
    confirm({PurchaseRecord("tok-b", "coins")});
    activate();
    settleCalls(4);
    // tok-b is still listed and confirmed but no longer reported, since its consumption was
    // already begun; the unconsumed tok-a is reported as before.
    EXPECT_EQ(heard->purchases, std::vector<std::string>{"tok-a gems_1 pending"});
    EXPECT_EQ(lines("inapp")[1], "trace Consuming purchase " + tag + " coins again");
    const std::vector<std::string> names = native->callNames("inapp");
    // One consumption started by the test and one repeated by the activation.
    EXPECT_EQ(std::count(names.begin(), names.end(), "consumePurchase"), 2);
    // The log was cleared before the last activation, so this covers that activation: no line may
    // show a raw token, all of which start with "tok-".
    for (const auto& line : log.lines)
        EXPECT_EQ(line.text.find("tok-"), std::string::npos) << line.text;
}

TEST_F(InappTessaroANETest, StoreEventsAreVerifiedAndReported) {
    start();
    frame(50);
    confirm({PurchaseRecord("tok-e", "gems_1")});
    // The event carries the same JSON shape as a query answer. The service confirms only tok-e, so
    // tok-f must be reported as pending and not dropped.
    native->emit("inapp", "purchases_update", StoreList({{"gems_1", "tok-e"}, {"coins", "tok-f"}}));
    settleCalls(1);
    EXPECT_EQ(heard->purchases, (std::vector<std::string>{"tok-e gems_1", "tok-f coins pending"}));
    // Both purchases travel in one request, in the store's order, each with its token and product,
    // next to the package id.
    EXPECT_EQ(kestrel::JsonText::compact(Value(fake->calls()[0].args)),
              R"({"package_id":"com.zandol.gemvale","purchases":[{"gp_token":"tok-e",)"
              R"("product":"gems_1"},{"gp_token":"tok-f","product":"coins"}]})");
}

TEST_F(InappTessaroANETest, AFailedInitialisationRejectsEveryOperationWithItsValue) {
    // Success flag 0: the native side refuses after 5 ms, and its text must become the rejection
    // value of every later operation.
    script.contexts["inapp"].answers["initialize"] = {
        Answer::Later(5, 0, 0, "BILLING_UNAVAILABLE")};
    start();
    frame(5);
    frame(0);
    const auto product = std::make_shared<InappProduct>("gems_1");
    const auto purchase = std::make_shared<InappPurchase>("tok-1", "gems_1");
    // All four operations start before the first is awaited, so each has to reject on its own and
    // not by following another.
    for (const kestrel::PromisePtr& operation :
         {provider->queryProducts({"gems_1"}), provider->fetchPurchases(),
          provider->consumePurchase(purchase), provider->purchase(product)}) {
        const auto o = settle(operation);
        EXPECT_FALSE(o->success);
        EXPECT_EQ(messageOf(o->value), "BILLING_UNAVAILABLE");
    }
    // An activation has no caller to reject to, so its failed fetch shows only as a log line, one
    // for each activation.
    activate();
    frame(0);
    activate();
    frame(0);
    EXPECT_EQ(lines("inapp"),
              (std::vector<std::string>{
                  "trace InApp ANE: inapp initialize run!", "trace InApp ANE: inapp initialized!",
                  "trace InApp ANE: initialization error: BILLING_UNAVAILABLE",
                  "info Unable to fetch background purchases",
                  "info Unable to fetch background purchases"}));
    // After the failed start nothing more is sent to the store, not even a connect.
    EXPECT_EQ(native->callNames("inapp"), std::vector<std::string>{"initialize"});
}

TEST_F(InappTessaroANETest, AnUnverifiedPurchaseIsResentAtEachActivationUntilConfirmed) {
    script.contexts["inapp"].answers["purchase"] = {Json(StoreList({{"gems_1", "tok-p"}}))};
    script.contexts["inapp"].answers["queryPurchases"] = {Json(StoreList({{"gems_1", "tok-p"}}))};
    start();
    frame(50);
    // The service's answers in the order they are used: a refusal for the purchase itself, another
    // for the first activation, and the confirmation for the second.
    fake->refuse("gp_get_purchases", Record{{"code", "down"}});
    fake->refuse("gp_get_purchases", Record{{"code", "down"}});
    confirm({PurchaseRecord("tok-p", "gems_1")});
    const auto o = settle(provider->purchase(std::make_shared<InappProduct>("gems_1")));
    EXPECT_EQ(Describe(o->value), "tok-p gems_1 pending");
    activate();
    // The purchase made call 1, so each activation adds one: 2 here and 3 after the next.
    settleCalls(2);
    activate();
    settleCalls(3);
    // The purchase's own pending result went to its promise and not to the listener. The two
    // entries are one per activation, the second without "pending" once the service has confirmed.
    EXPECT_EQ(heard->purchases, (std::vector<std::string>{"tok-p gems_1 pending", "tok-p gems_1"}));
}

}  // namespace
}  // namespace match3::testing
