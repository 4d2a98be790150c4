// The page's Facebook connection as the purchase provider: products, purchases, their
// consumption, and the page's answers read as outside input.

#include <gtest/gtest.h>

#include "FacebookTestSupport.h"
#include "display/events/UIEvent.h"
#include "match3/service/facebook/FacebookJSInterface.h"

namespace match3 {
namespace {

using kestrel::Value;

// The tests call the connection directly through its Inapp interface, without installing a
// manager, so errors arrive as the connection gives them.
class FacebookPurchasesTest : public facebook_testing::FacebookTest {
protected:
    // The flag is static and outlives the fixture. Resetting it in the destructor also covers a
    // test that a failed ASSERT leaves early, so the next test does not start with a trusted
    // context.
    ~FacebookPurchasesTest() override { kestrel::UIEvent::IsTrustedBrowserContext = false; }

    // The purchases of a resolved list, as "id/product/consumed" texts.
    static std::vector<std::string> PurchasesOf(const Value& list) {
        std::vector<std::string> out;
        // The value has to be a list, because the result of asArray() is used unchecked; callers
        // assert success first.
        for (const Value& item : *list.asArray()) {
            // An entry of another type becomes a visible marker and is not dropped, so a mismatch
            // shows up at its own position in the list.
            const auto p = item.objectAs<InappPurchase>();
            out.push_back(p ? p->id + "/" + p->productId + "/" + (p->consumed ? "1" : "0")
                            : "<no purchase>");
        }
        return out;
    }

    // The connection is declared before the reference because members are initialized in
    // declaration order and the reference binds to it.
    FacebookJSInterface connection{api};
    Inapp& inapp = connection;
};

TEST_F(FacebookPurchasesTest, TheProviderNeedsFacebookAndPricesItsOwnWay) {
    EXPECT_TRUE(inapp.isAvailable());
    EXPECT_EQ(inapp.getRequiredNetwork(), "facebook");
    EXPECT_EQ(inapp.getPriceModel(), "other");
}

TEST_F(FacebookPurchasesTest, ProductsComeInThePagesOrderWithTheirPrices) {
    answerAsync("fb_fetch_products", R"([
        {"product_id": "gems_1", "price_usd_cents": 199, "price_value": 1.99,
         "price_currency": "USD", "price_string": "$1.99"},
        {"product_id": "gems_2", "price_usd_cents": "499", "price_value": 4.5,
         "price_currency": "EUR", "price_string": 7},
        {"product_id": "gems_3"}])");
    // The ids passed in do not reach the page: the call goes out with an empty argument list, and
    // all products the page offers come back.
    auto o = run(inapp.queryProducts({"ignored"}));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    EXPECT_EQ(page.argsOf("fb_fetch_products"), std::vector<std::string>{"[]"});
    const auto& list = *o->value.asArray();
    ASSERT_EQ(list.size(), 3u);
    const auto first = list[0].objectAs<InappProduct>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "gems_1");
    EXPECT_EQ(first->offer_id, "gems_1");
    // priceUSD holds cents, so 199 stands for the price shown as $1.99, while priceValue is the
    // page's number turned into text.
    EXPECT_EQ(first->priceUSD, 199);
    EXPECT_EQ(first->priceValue, "1.99");
    EXPECT_EQ(first->priceCurrency, "USD");
    EXPECT_EQ(first->priceString, "$1.99");
    // Fields of the wrong type count as missing: the price text becomes the default one.
    const auto second = list[1].objectAs<InappProduct>();
    ASSERT_TRUE(second);
    // The cents came as the text "499" and are read as 0 without being converted. The price string
    // was the number 7, so it is built from value and currency, 4.5 and EUR, as "4.5 EUR".
    EXPECT_EQ(second->priceUSD, 0);
    EXPECT_EQ(second->priceValue, "4.5");
    EXPECT_EQ(second->priceString, "4.5 EUR");
    const auto third = list[2].objectAs<InappProduct>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->id, "gems_3");
    EXPECT_EQ(third->priceCurrency, "");

    // No list at all is no products.
    answerAsync("fb_fetch_products", "null");
    auto none = run(inapp.queryProducts({}));
    ASSERT_TRUE(none->success);
    EXPECT_TRUE(none->value.asArray()->empty());
}

// Only the boolean true marks a purchase as consumed. A missing field and the text "yes" both read
// as not consumed, so p2 and p3 end in 0. A null answer gives an empty list.
TEST_F(FacebookPurchasesTest, PurchasesAreReadInThePagesOrder) {
    answerAsync("fb_fetch_purchases", R"([
        {"id": "p1", "product_id": "gems_1", "consumed": true},
        {"id": "p2", "product_id": "gems_2"},
        {"id": "p3", "product_id": "gems_1", "consumed": "yes"}])");
    auto o = run(inapp.fetchPurchases());
    ASSERT_TRUE(o->success) << messageOf(o->value);
    EXPECT_EQ(PurchasesOf(o->value),
              (std::vector<std::string>{"p1/gems_1/1", "p2/gems_2/0", "p3/gems_1/0"}));
    answerAsync("fb_fetch_purchases", "null");
    EXPECT_TRUE(run(inapp.fetchPurchases())->value.asArray()->empty());
}

// The second argument sent to the page follows the trusted context flag: true for the first
// purchase and false for the second, after the flag is cleared.
TEST_F(FacebookPurchasesTest, APurchaseOpensThePagesDialogAndGivesItsRecord) {
    kestrel::UIEvent::IsTrustedBrowserContext = true;
    answerAsync("fb_purchase", R"({"id": "p9", "product_id": "gems_2", "consumed": false})");
    auto o = run(inapp.purchase(std::make_shared<InappProduct>("gems_2")));
    ASSERT_TRUE(o->success) << messageOf(o->value);
    const auto purchase = o->value.objectAs<InappPurchase>();
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->id, "p9");
    EXPECT_EQ(purchase->productId, "gems_2");
    EXPECT_FALSE(purchase->consumed);
    EXPECT_EQ(page.argsOf("fb_purchase"), std::vector<std::string>{"[\"gems_2\",true]"});

    // The page's refusal passes through as it came.
    kestrel::UIEvent::IsTrustedBrowserContext = false;
    answerAsync("fb_purchase", "\"user_canceled\"", false);
    auto canceled = run(inapp.purchase(std::make_shared<InappProduct>("gems_2")));
    EXPECT_FALSE(canceled->success);
    EXPECT_EQ(canceled->value, Value("user_canceled"));
    EXPECT_EQ(page.argsOf("fb_purchase").back(), "[\"gems_2\",false]");
}

// A null product is rejected before the page is called. The other two cases do reach the page, and
// they fail with different messages depending on whether it allocated a promise.
TEST_F(FacebookPurchasesTest, APurchaseWithoutAProductOrAPromiseFails) {
    auto none = run(inapp.purchase(nullptr));
    EXPECT_FALSE(none->success);
    EXPECT_EQ(messageOf(none->value), "product not found");
    EXPECT_TRUE(page.argsOf("fb_purchase").empty());

    // A page that answers at once started nothing the game could wait for.
    page.answer("fb_purchase", R"({"id": "p9", "product_id": "gems_2"})");
    auto direct = run(inapp.purchase(std::make_shared<InappProduct>("gems_2")));
    EXPECT_FALSE(direct->success);
    EXPECT_EQ(messageOf(direct->value), "failed to initiate purchase");

    // A page that breaks the promise protocol fails the call naming it.
    page.script("fb_purchase", [](testing_support::FakePage& p, const std::string&) {
        p.allocate();
        return std::string("{}");
    });
    auto broken = run(inapp.purchase(std::make_shared<InappProduct>("gems_2")));
    EXPECT_FALSE(broken->success);
    EXPECT_EQ(messageOf(broken->value), "fb_purchase: js-flash promise protocol inconsistency!");
}

// The page's answer is passed on as a plain record and not turned into a purchase. A null purchase
// is rejected without a page call, which is why the call count is still 2 at the end.
TEST_F(FacebookPurchasesTest, ConsumingSendsThePurchaseIdAndGivesThePagesAnswer) {
    answerAsync("fb_consume_purchase", R"({"success": true})");
    auto o = run(inapp.consumePurchase(std::make_shared<InappPurchase>("p1", "gems_1")));
    ASSERT_TRUE(o->success);
    ASSERT_TRUE(o->value.isRecord());
    EXPECT_EQ(*o->value.asRecord()->find("success"), Value(true));
    EXPECT_EQ(page.argsOf("fb_consume_purchase"), std::vector<std::string>{"[\"p1\"]"});
    answerAsync("fb_consume_purchase", "\"unknown purchase\"", false);
    EXPECT_EQ(run(inapp.consumePurchase(std::make_shared<InappPurchase>("p2", "gems_1")))->value,
              Value("unknown purchase"));

    auto none = run(inapp.consumePurchase(nullptr));
    EXPECT_FALSE(none->success);
    EXPECT_EQ(messageOf(none->value), "consumePurchase: no purchase");
    EXPECT_EQ(page.argsOf("fb_consume_purchase").size(), 2u);
}

TEST_F(FacebookPurchasesTest, AnswersOfTheWrongShapeFailNamingTheCallAndTheField) {
    struct Case {
        const char* call;
        const char* answer;
        const char* error;
    };
    // List errors name the entry, counted from 0, so a 7 after one valid product is reported as
    // entry 1. One bad entry fails the whole list. A null answer is an error for fb_purchase,
    // although the two list calls read it as empty.
    for (const Case& c : {
             Case{"fb_fetch_products", "{\"product_id\":\"gems_1\"}",
                  "fb_fetch_products: the answer is no list"},
             Case{"fb_fetch_products", "[{\"product_id\":\"gems_1\"},7]",
                  "fb_fetch_products: entry 1 is no object"},
             Case{"fb_fetch_products", "[{\"price_value\":1}]",
                  "fb_fetch_products: entry 0 has no text \"product_id\""},
             Case{"fb_fetch_products", "[{\"product_id\":12}]",
                  "fb_fetch_products: entry 0 has no text \"product_id\""},
             Case{"fb_fetch_purchases", "\"p1\"", "fb_fetch_purchases: the answer is no list"},
             Case{"fb_fetch_purchases", "[null]", "fb_fetch_purchases: entry 0 is no object"},
             Case{"fb_fetch_purchases", "[{\"id\":\"p1\",\"product_id\":\"g\"},{\"id\":\"p2\"}]",
                  "fb_fetch_purchases: entry 1 has no text \"product_id\""},
             Case{"fb_purchase", "null", "fb_purchase: the answer is no object"},
             Case{"fb_purchase", "[]", "fb_purchase: the answer is no object"},
             Case{"fb_purchase", "{\"id\":5,\"product_id\":\"g\"}",
                  "fb_purchase: the answer has no text \"id\""},
             Case{"fb_purchase", "{\"id\":\"p1\"}",
                  "fb_purchase: the answer has no text \"product_id\""},
         }) {
        answerAsync(c.call, c.answer);
        const std::string call = c.call;
        // Any call name other than the two fetches ends in purchase(), so a row for a new call
        // needs its own branch here.
        auto o = run(call == "fb_fetch_products" ? inapp.queryProducts({})
                     : call == "fb_fetch_purchases"
                         ? inapp.fetchPurchases()
                         : inapp.purchase(std::make_shared<InappProduct>("g")));
        // A promise that is still pending has no result to check, so this stops the test with the
        // answer in the message.
        ASSERT_TRUE(o->settled) << c.answer;
        EXPECT_FALSE(o->success) << c.answer;
        EXPECT_EQ(messageOf(o->value), c.error) << c.answer;
    }
}

}  // namespace
}  // namespace match3
