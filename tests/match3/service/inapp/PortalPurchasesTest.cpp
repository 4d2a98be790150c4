// The purchase providers of Yandex Games, GamePush and GameDistribution over a scripted page
// (and, for GameDistribution, the purchase service on a fake game server): what they list,
// buy, resume and consume, what they log, and how they refuse malformed page answers.
#include <gtest/gtest.h>

#include <deque>
#include <tuple>

#include "FakeIapServer.h"
#include "data/JsonText.h"
#include "match3/service/inapp/InappGD.h"
#include "match3/service/inapp/InappGamePush.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/InappYandex.h"
#include "match3/service/social/PortalPageTest.h"
#include "net/HttpTestSupport.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The fixture passes these to Secrets(). The expected log lines show eight hex digits and not the
// token itself.
constexpr const char* kYaToken = "ya-token-0001";
constexpr const char* kYaToken2 = "ya-token-0002";
constexpr const char* kGpToken = "gp-token-0001";
constexpr const char* kSessionKey = "gd-session-key-0001";

// "id product [consumed] [pending]", or the rejection's text.
std::string Describe(const promise_testing::Outcome& o) {
    // A promise that did not settle gets a text of its own, so a stalled flow shows as a plain
    // mismatch and value is not read before there is one.
    if (!o.settled)
        return "unsettled";
    // A rejection may carry an Error or a plain string from the page, such as payment_error; both
    // yield their text. A reason of another type is shown by the name of that type.
    if (!o.success) {
        if (const auto* e = o.value.errorAs<kestrel::Error>())
            return "rejected: " + e->message();
        return "rejected: " + (o.value.isString() ? o.value.asString() : o.value.typeName());
    }
    const auto p = o.value.objectAs<InappPurchase>();
    if (!p)
        return kestrel::JsonText::compact(o.value);
    return p->id + " " + p->productId + (p->consumed ? " consumed" : "") +
           (p->pending ? " pending" : "");
}

// The page answers each scripted call later, in the order of the script, at the next pump.
template <class Base>
class PurchasePageTest : public PortalPageTestOf<Base> {
protected:
    // The this-> is required: in a class template, members of a dependent base are not found by
    // their bare name.
    PurchasePageTest() { this->Secrets({kYaToken, kYaToken2, kGpToken, kSessionKey}); }

    // The next calls of the function answer these, in order; the last one keeps answering.
    void replies(const std::string& name, std::vector<std::pair<bool, std::string>> answers) {
        // The queue is held through a shared pointer so that copies of the script function go on
        // using one queue instead of starting over. It also lets the lambda, whose captures are
        // const, take answers out.
        auto queue = std::make_shared<std::deque<std::pair<bool, std::string>>>(answers.begin(),
                                                                                answers.end());
        this->page.script(name, [this, queue](testing_support::FakePage& p, const std::string&) {
            // At least one answer must be given, as front() on an empty deque is undefined. The
            // last one stays in the queue: with A and B scripted, the calls get A, B, B and so on.
            const auto next = queue->front();
            if (queue->size() > 1)
                queue->pop_front();
            // The call itself returns "promise" at once. The scripted answer is parked under the
            // new id until settle() delivers it, so a provider gets it later and not from within
            // its own call.
            due_.emplace_back(p.allocate(), next.first, next.second);
            return std::string("\"promise\"");
        });
    }
    void reply(const std::string& name, const std::string& json) { replies(name, {{true, json}}); }
    void fail(const std::string& name, const std::string& json) { replies(name, {{false, json}}); }

    // Settles the page's answers as they are asked for until the promise settles.
    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& promise) {
        auto o = this->watch(promise);
        // The limit of 40 rounds makes a provider that waits for an unscripted answer end as an
        // unsettled outcome instead of hanging the test. A round delivers the answers due so far,
        // then waits for further calls. A GamePush purchase that fails and is then found open
        // takes three deliveries: listing, payment, listing.
        for (int round = 0; round < 40 && !o->settled; ++round) {
            // The list is moved out first because delivering an answer can make the provider call
            // the page again, which appends to due_ and could invalidate a loop over it. A
            // moved-from vector has no promised content, hence the clear().
            auto due = std::move(due_);
            due_.clear();
            for (const auto& [id, success, json] : due)
                this->page.settle(id, success, json);
            wait([&] { return o->settled || !due_.empty(); });
        }
        return o;
    }
    // Page answers need nothing but frames, so this version runs four and ignores the condition;
    // settle() simply comes round again. The HTTP fixture overrides it, since there a server's
    // answer has to arrive as well.
    virtual void wait(const std::function<bool()>&) {
        for (int i = 0; i < 4; ++i)
            this->frame(0);
    }
    // Keeps the order of the log and drops other senders' lines, so a comparison covers the full
    // log of one provider, unexpected lines included.
    std::vector<std::string> lines(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : this->log.lines)
            if (line.sender == sender)
                out.push_back(line.level + " " + line.text);
        return out;
    }

    // Answers not yet delivered: the page's id, whether the promise is to be fulfilled, and the
    // JSON to settle it with.
    std::vector<std::tuple<int, bool, std::string>> due_;
};

using PortalStoreTest = PurchasePageTest<promise_testing::PromiseTest>;

// Nothing is escaped, so tokens and products must not contain quotes or backslashes. The size test
// places the commas: before the first item the text is just "[", size 1, and it is longer before
// the later ones.
std::string PurchasesJson(std::initializer_list<std::pair<const char*, const char*>> items) {
    std::string out = "[";
    for (const auto& [token, product] : items)
        out += std::string(out.size() > 1 ? "," : "") + "{\"purchaseToken\":\"" + token +
               "\",\"productID\":\"" + product + "\"}";
    return out + "]";
}

TEST_F(PortalStoreTest, YandexResumesAnOpenPurchaseWithoutPaying) {
    InappYandex inapp(*JSApi::Instance());
    // The open purchase of the wanted product is listed second, so taking the first entry would
    // give coins. Both entries appear in the log, in the page's order.
    reply("ya_get_purchases", PurchasesJson({{kYaToken2, "coins"}, {kYaToken, "gems"}}));
    const auto o = settle(inapp.purchase(std::make_shared<InappProduct>("gems")));
    EXPECT_EQ(Describe(*o), std::string(kYaToken) + " gems");
    EXPECT_EQ(callsOf("ya_purchase"), 0u);
    EXPECT_EQ(lines(InappYandex::Sender),
              (std::vector<std::string>{"trace Found purchase cfaaaf23 coins",
                                        "trace Found purchase 90f1f179 gems"}));
}

TEST_F(PortalStoreTest, YandexPricesKeepThePageTextWithTheRoubleWord) {
    InappYandex inapp(*JSApi::Instance());
    reply("ya_get_products", R"([{"productID":"gems","price":"99 ₽","priceCurrencyCode":"RUB"},)"
                             R"({"productID":"coins","price":5,"priceCurrencyCode":"YAN"}])");
    // The requested id is in neither entry, yet both come back, so the result follows the page's
    // list and not the argument.
    const auto o = settle(inapp.queryProducts({"ignored"}));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    const auto gems = (*o->value.asArray())[0].objectAs<InappProduct>();
    EXPECT_EQ(gems->id, "gems");
    // The rouble sign gives way to a space and the word, which makes two spaces with the one
    // already there. The code RUB is not added behind it, and priceValue keeps the page's own
    // text.
    EXPECT_EQ(gems->priceString, "99  РУБ");
    EXPECT_EQ(gems->priceValue, "99 ₽");
    EXPECT_EQ(gems->priceCurrency, "RUB");
    // The page's entry has no dollar price, so the field stays at 0.
    EXPECT_EQ(gems->priceUSD, 0);
    // A price of the wrong type counts as missing.
    const auto coins = (*o->value.asArray())[1].objectAs<InappProduct>();
    // The number 5 is read as an empty text; a space and the currency code are still added, which
    // leaves " YAN".
    EXPECT_EQ(coins->priceString, " YAN");
}

TEST_F(PortalStoreTest, GamePushResumesAPaymentThatWentThroughAlthoughTheCallFailed) {
    InappGamePush inapp(*JSApi::Instance());
    // The first listing is empty, so the provider goes on to pay. The second, asked for after the
    // failed payment, holds the purchase, so the failure ends as a warning in the log and the
    // promise is fulfilled.
    replies("gamepush_get_purchases", {{true, "[]"}, {true, PurchasesJson({{kGpToken, "gems"}})}});
    fail("gamepush_purchase", "\"payment_error\"");
    const auto o = settle(inapp.purchase(std::make_shared<InappProduct>("gems")));
    EXPECT_EQ(Describe(*o), std::string(kGpToken) + " gems");
    EXPECT_EQ(lines(InappGamePush::Sender),
              (std::vector<std::string>{"warning Inapp purchase failed: payment_error"}));
    EXPECT_EQ(page.argsOf("gamepush_purchase"), (std::vector<std::string>{"[\"gems\"]"}));

    // With nothing open afterwards the page's reason is the answer.
    replies("gamepush_get_purchases", {{true, PurchasesJson({{kGpToken, "coins"}})}});
    const auto none = settle(inapp.purchase(std::make_shared<InappProduct>("gems")));
    EXPECT_EQ(Describe(*none), "rejected: payment_error");
    // A confirmed answer is the purchase.
    reply("gamepush_purchase", R"({"purchaseToken":"gp-token-0001","productID":"gems"})");
    const auto bought = settle(inapp.purchase(std::make_shared<InappProduct>("gems")));
    EXPECT_EQ(Describe(*bought), std::string(kGpToken) + " gems");
}

TEST_F(PortalStoreTest, AConsumptionStartedIsNeverHandedOutAgainButConsumedAgain) {
    InappGamePush inapp(*JSApi::Instance());
    fail("gamepush_consume_purchase", "\"busy\"");
    const auto first = std::make_shared<InappPurchase>(kGpToken, "gems");
    EXPECT_EQ(Describe(*settle(inapp.consumePurchase(first))), "rejected: busy");
    EXPECT_EQ(page.argsOf("gamepush_consume_purchase"),
              (std::vector<std::string>{std::string("[\"") + kGpToken + "\",\"gems\"]"}));
    // The ledger notes that a consumption was started, not that it succeeded: the token is in it
    // although the page refused. Without that note the same purchase could be handed out twice.
    EXPECT_TRUE(inapp.ledger().has(kGpToken));

    // Still listed open: a purchase pays again, and the old one is consumed again.
    reply("gamepush_get_purchases", PurchasesJson({{kGpToken, "gems"}}));
    reply("gamepush_consume_purchase", "true");
    reply("gamepush_purchase", R"({"purchaseToken":"gp-new","productID":"gems"})");
    // The page lists the token as open for gems, but the ledger rules it out, so the provider pays
    // and gets gp-new. The same call repeats the consumption that failed, which makes two consume
    // calls with the first.
    const auto o = settle(inapp.purchase(std::make_shared<InappProduct>("gems")));
    EXPECT_EQ(Describe(*o), "gp-new gems");
    EXPECT_EQ(callsOf("gamepush_consume_purchase"), 2u);
    EXPECT_EQ(lines(InappGamePush::Sender),
              (std::vector<std::string>{"trace Consuming purchase 6262a3c3 gems again"}));
    const auto listed = settle(inapp.fetchPurchases());
    // The page's entry has no consumed field, so the flag comes from the consumption that was
    // started here.
    EXPECT_TRUE((*listed->value.asArray())[0].objectAs<InappPurchase>()->consumed);
}

TEST_F(PortalStoreTest, MalformedPageAnswersNameTheCallAndTheField) {
    InappYandex yandex(*JSApi::Instance());
    InappGamePush gamepush(*JSApi::Instance());
    const auto product = std::make_shared<InappProduct>("gems");
    // start is a function so that the provider is called after its answer has been scripted in the
    // loop. List errors carry the entry's index from zero: with a good entry 0 and the number 3 as
    // entry 1, the whole answer is refused as [1]. A payment answers with a single object, so its
    // error has no index.
    const struct {
        const char* call;
        const char* answer;
        std::function<kestrel::PromisePtr()> start;
        const char* outcome;
    } cases[] = {
        {"ya_get_purchases", R"([{"productID":"gems"}])", [&] { return yandex.fetchPurchases(); },
         "rejected: ya_get_purchases: [0] \"purchaseToken\" is missing"},
        {"ya_get_purchases", R"([{"purchaseToken":7,"productID":"gems"}])",
         [&] { return yandex.fetchPurchases(); },
         "rejected: ya_get_purchases: [0] \"purchaseToken\" is missing"},
        {"ya_get_purchases", R"({"purchases":[]})", [&] { return yandex.fetchPurchases(); },
         "rejected: ya_get_purchases: the answer is Object, not a list"},
        {"ya_get_products", R"([{"price":"1"}])", [&] { return yandex.queryProducts({}); },
         "rejected: ya_get_products: [0] \"productID\" is missing"},
        {"gamepush_get_products", R"([{"productID":"a"},3])",
         [&] { return gamepush.queryProducts({}); },
         "rejected: gamepush_get_products: [1] is Number, not an object"},
        {"gamepush_purchase", R"({"purchaseToken":"t"})",
         [&] { return gamepush.purchase(product); },
         "rejected: gamepush_purchase: \"productID\" is missing"},
    };
    // A GamePush purchase asks for the open purchases before it pays; an empty list lets that case
    // get as far as the payment answer it is about.
    reply("gamepush_get_purchases", "[]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        reply(c.call, c.answer);
        EXPECT_EQ(Describe(*settle(c.start())), c.outcome);
    }
}

// Joins the scripted page with HTTP, because this provider takes its auth material and the payment
// from the page but its purchases from the service.
class GameDistributionTest : public PurchasePageTest<http_testing::HttpTest> {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server.reset();
        fake = std::make_unique<FakeIapServer>();
        service.configure(InappService::Settings{fake->url()});
        // Default answers for the tests below; a test that needs another one scripts the name
        // again. The texts have to be complete JSON, since the key is spliced in between its
        // quotes.
        reply("gd_query_auth", std::string(R"({"user_id":"u7","session_id":"s9","session_key":")") +
                                   kSessionKey + "\"}");
        reply("gd_purchase", "\"order-1\"");
    }
    // A server's answer does not come after a fixed number of frames, so the wait runs on the
    // condition. That also turns true when the provider calls the page again, so settle() can
    // deliver the next answer.
    void wait(const std::function<bool()>& done) override { runUntil(done, 20, 3000); }

    std::unique_ptr<FakeIapServer> fake;
    // Has to stand before inapp, which is built from it; members are set up in the order of their
    // declaration and destroyed in reverse.
    InappService service{InappService::Settings{}};
    InappGD inapp{*JSApi::Instance(), service};
};

Value Record3(const char* id, const char* product, bool consumed, bool pending) {
    return Record{
        {"purchase_id", id}, {"product_id", product}, {"consumed", consumed}, {"pending", pending}};
}

TEST_F(GameDistributionTest, APurchaseIsPickedConfirmedFirstFromOneListing) {
    // The product decides first, then confirmed goes before pending: with g1 pending and g2
    // confirmed the answer is g2, though listed second. With no confirmed gems a pending one is
    // accepted, and a confirmed coins purchase does not stand in its way. A consumed purchase does
    // not count, so the third case ends like the empty list.
    const struct {
        ValueArray listed;
        const char* outcome;
    } cases[] = {
        // An older pending payment does not hide the one just confirmed.
        {{Record3("g1", "gems", false, true), Record3("g2", "gems", false, false)}, "g2 gems"},
        {{Record3("g1", "coins", false, false), Record3("g2", "gems", false, true)},
         "g2 gems pending"},
        {{Record3("g1", "gems", true, false)},
         "rejected: unable to resolve purchase on the server"},
        {{}, "rejected: unable to resolve purchase on the server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        fake->answer("gd_get_purchases", Record{{"purchases", c.listed}});
        EXPECT_EQ(Describe(*settle(inapp.purchase(std::make_shared<InappProduct>("gems")))),
                  c.outcome);
    }
    // Four cases give four payments and four service calls: one listing per purchase, with none
    // before the payment and no second try when nothing fits.
    EXPECT_EQ(callsOf("gd_purchase"), 4u);
    EXPECT_EQ(fake->calls().size(), 4u);
}

TEST_F(GameDistributionTest, EachServiceOperationAsksThePageForTheAuthMaterial) {
    fake->answer("gd_get_purchases",
                 Record{{"purchases", ValueArray{Record3("g1", "gems", false, false)}}});
    fake->answer("gd_consume_purchase", Record{{"ok", true}});
    const auto listed = settle(inapp.fetchPurchases());
    ASSERT_TRUE(listed->success) << messageOf(listed->value);
    // The page is asked once for the listing and a second time for the consumption, so the auth
    // material is not kept between operations.
    EXPECT_EQ(callsOf("gd_query_auth"), 1u);
    const auto purchase = (*listed->value.asArray())[0].objectAs<InappPurchase>();
    const auto consumed = settle(inapp.consumePurchase(purchase));
    EXPECT_EQ(kestrel::JsonText::compact(consumed->value), "{\"ok\":true}");
    EXPECT_EQ(callsOf("gd_query_auth"), 2u);
    // User id, session id and key are joined with '$', in that order, into the one string sent as
    // gd_auth_token.
    const std::string auth = std::string("u7$s9$") + kSessionKey;
    const auto calls = fake->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "gd_get_purchases");
    EXPECT_EQ(calls[0].args.find("gd_auth_token")->asString(), auth);
    EXPECT_EQ(calls[1].method, "gd_consume_purchase");
    EXPECT_EQ(calls[1].args.find("purchase_id")->asString(), "g1");

    // A purchase whose consumption started is not the answer of a later purchase.
    fake->answer("gd_get_purchases",
                 Record{{"purchases", ValueArray{Record3("g1", "gems", false, false)}}});
    // The server still lists g1 as open and confirmed, but its consumption was started above, so
    // it is passed over and nothing is left for gems.
    EXPECT_EQ(Describe(*settle(inapp.purchase(std::make_shared<InappProduct>("gems")))),
              "rejected: unable to resolve purchase on the server");

    // Auth material without its key fails the operation naming the call and the field.
    reply("gd_query_auth", R"({"user_id":"u7","session_id":"s9"})");
    EXPECT_EQ(Describe(*settle(inapp.fetchPurchases())),
              "rejected: gd_query_auth: \"session_key\" is missing");
    // Two calls from the beginning and one from the later purchase make three; the listing without
    // a session key failed before a request went out.
    EXPECT_EQ(fake->calls().size(), 3u);
}

TEST_F(GameDistributionTest, ProductsCarryThePayAmountAndTheDefaultPriceText) {
    reply("gd_query_products",
          R"([{"id":"gems","pay_amount":1.5,"currencyAmount":"100","currencyCode":"coins",)"
          R"("price_string":""},{"id":"big","pay_amount":9,"currencyAmount":"900",)"
          R"("currencyCode":"coins","price_string":"900 ₽"}])");
    const auto o = settle(inapp.queryProducts({}));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    const auto gems = (*o->value.asArray())[0].objectAs<InappProduct>();
    // An empty price_string makes way for the amount and the code, "100" and "coins". The second
    // product brings its own text, so no code is added there and just the rouble sign is replaced.
    // pay_amount ends up in priceUSD.
    EXPECT_EQ(gems->priceString, "100 coins");
    EXPECT_EQ(gems->priceUSD, 1.5);
    EXPECT_EQ((*o->value.asArray())[1].objectAs<InappProduct>()->priceString, "900  РУБ");
}

TEST(WebPurchaseProvidersTest, NetworksAndPriceModels) {
    // No page call is scripted and the service has no address, so these answers must hold before a
    // provider has talked to either.
    testing_support::FakePage page;
    JSApi api(page);
    InappService service{InappService::Settings{}};
    InappYandex yandex(api);
    InappGamePush gamepush(api);
    InappGD gd(api, service);
    // Pointers to the base type let one loop check the three providers. GamePush shares its price
    // model with Yandex although its network differs, so neither value can be derived from the
    // other.
    const struct {
        Inapp* inapp;
        const char* network;
        const char* model;
    } rows[] = {{&yandex, "yandex", "yandex"}, {&gamepush, "gamepush", "yandex"}, {&gd, "", "gd"}};
    for (const auto& row : rows) {
        EXPECT_TRUE(row.inapp->isAvailable());
        EXPECT_EQ(row.inapp->getRequiredNetwork(), row.network);
        EXPECT_EQ(row.inapp->getPriceModel(), row.model);
    }
}

}  // namespace
}  // namespace match3::testing
