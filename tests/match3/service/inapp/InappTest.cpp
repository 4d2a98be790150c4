/*
 * Tests the purchase service in three layers: the price text a product builds, the readers that
 * turn a server answer into purchases, and calls over HTTP to a fake server. describe() reduces a
 * purchase to one line of text, so results, errors and flags can be compared as strings in tables.
 * In the HTTP tests the answers are scripted on the fake first, then a call is started, and
 * settle() runs the loop until its promise has an outcome. The requests are read back from the
 * fake afterwards, so the tests pin what was sent as well as what came back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FakeIapServer.h"
#include "data/JsonText.h"
#include "match3/service/inapp/InappProduct.h"
#include "match3/service/inapp/InappPurchase.h"
#include "match3/service/inapp/InappService.h"
#include "net/HttpTestSupport.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The price texts of tests/tools/inapp_golden.py, compared byte for byte.
TEST(InappProductTest, PriceTextsMatchTheGoldenBytes) {
    // A line of the golden file holds five fields parted by tabs. Field 1 is the price, 2 and 3 go
    // to withPrice() as they are, and 4 is the expected price text in hex; field 0 is not checked
    // here.
    std::ifstream in(GEMVALE_TEST_DATA "/inapp/prices.txt");
    ASSERT_TRUE(in) << "run tests/tools/inapp_golden.py";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        size_t from = 0;
        // Empty fields have to survive the split, since the price may be empty: "a", tab, tab, "b"
        // gives "a", "" and "b". The loop ends at the last tab, so the rest of the line is pushed
        // after it, and four tabs make five fields.
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        // Has to stop the test rather than go on, because the code below indexes up to fields[4].
        ASSERT_EQ(fields.size(), 5u) << line;
        SCOPED_TRACE(line);
        InappProduct product("gems_1");
        // A leading '#' picks the overload that takes the price as a number: "#5" becomes 5.0,
        // while "5" is passed as text. An empty price takes the text path too.
        const bool number = !fields[1].empty() && fields[1][0] == '#';
        if (number)
            product.withPrice(1.99, std::stod(fields[1].substr(1)), fields[2], fields[3]);
        else
            product.withPrice(1.99, fields[1], fields[2], fields[3]);
        std::string hex;
        // The bytes must be unsigned: UTF-8 bytes from 0x80 up would be negative in a signed char
        // and give an index outside Digits. Byte 0xd0 gives c >> 4 = 13 and c & 15 = 0, hence
        // "d0".
        for (const unsigned char c : product.priceString) {
            static constexpr char Digits[] = "0123456789abcdef";
            hex += Digits[c >> 4];
            hex += Digits[c & 15];
        }
        EXPECT_EQ(hex, fields[4]) << product.priceString;
        // For a number the expected text is what follows the '#', so the golden file must write
        // numbers just as withPrice() formats them.
        EXPECT_EQ(product.priceValue, number ? fields[1].substr(1) : fields[1]);
        EXPECT_EQ(product.priceCurrency, fields[2]);
        EXPECT_EQ(product.priceUSD, 1.99);
        ++cases;
    }
    // Without this floor an empty golden file would pass, as the loop would have compared nothing.
    EXPECT_GE(cases, 4);

    InappProduct product("gems_1");
    EXPECT_EQ(product.offer_id, "gems_1");
    // Comparing addresses shows that withOfferID() hands back the product itself and not a copy,
    // so a chained call changes the same object. Until it is called the offer id equals the
    // product id; afterwards id keeps its value.
    EXPECT_EQ(&product.withOfferID("offer-9"), &product);
    EXPECT_EQ(product.offer_id, "offer-9");
    EXPECT_EQ(product.id, "gems_1");
}

// A purchase as "id product consumed pending".
std::string describe(const Value& value) {
    // A value that holds no InappPurchase falls back to its JSON text. "No purchase" thus reads as
    // "null" in the expectations, and an unexpected value shows up in the failure message instead
    // of being reached through a null pointer.
    const auto p = value.objectAs<InappPurchase>();
    if (!p)
        return kestrel::JsonText::compact(value);
    return p->id + " " + p->productId + (p->consumed ? " consumed" : "") +
           (p->pending ? " pending" : "");
}

// Success and failure share one expectation column: a kestrel::Error is turned into "error: " plus
// its text. A missing or null "purchase" is a valid answer that means no purchase, whereas a
// purchase without a string id or product id is an error, so a broken purchase cannot pass for an
// absent one.
TEST(InappServiceReadTest, PurchaseAnswersAreReadWithoutTrustingThem) {
    const struct {
        Value answer;
        std::string outcome;
    } cases[] = {
        {Record{{"purchase", PurchaseRecord("p1", "gems")}}, "p1 gems"},
        {Record{{"purchase", Record{{"purchase_id", "p1"},
                                    {"product_id", "gems"},
                                    {"consumed", true},
                                    {"pending", true}}}},
         "p1 gems consumed pending"},
        // A flag of the wrong type counts as missing.
        {Record{{"purchase",
                 Record{{"purchase_id", "p1"}, {"product_id", "gems"}, {"consumed", "yes"}}}},
         "p1 gems"},
        {Record{{"purchase", nullptr}}, "null"},
        {Record{}, "null"},
        {nullptr, "error: invalid vk_get_purchase answer: the answer is null, not an object"},
        {Value("p1"), "error: invalid vk_get_purchase answer: the answer is String, not an object"},
        {Record{{"purchase", Record{{"product_id", "gems"}}}},
         "error: invalid vk_get_purchase answer: \"purchase\": \"purchase_id\" is missing"},
        {Record{{"purchase", Record{{"purchase_id", 5}, {"product_id", "gems"}}}},
         "error: invalid vk_get_purchase answer: \"purchase\": \"purchase_id\" is missing"},
        {Record{{"purchase", Record{{"purchase_id", "p1"}}}},
         "error: invalid vk_get_purchase answer: \"purchase\": \"product_id\" is missing"},
        {Record{{"purchase", Value("p1")}},
         "error: invalid vk_get_purchase answer: \"purchase\": is String, not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kestrel::JsonText::compact(c.answer));
        std::string outcome;
        try {
            outcome = describe(InappService::ReadPurchaseAnswer("vk_get_purchase", c.answer));
        } catch (const kestrel::Error& e) {
            outcome = std::string("error: ") + e.what();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST(InappServiceReadTest, PurchaseListsKeepTheServersOrderAndNameTheBadEntry) {
    // The ids are given in descending order, p2 before p1, so a reader that sorted them would fail
    // the checks below.
    const Value answer = Record{
        {"purchases", ValueArray{PurchaseRecord("p2", "b", true), PurchaseRecord("p1", "a")}}};
    const Value list = InappService::ReadPurchasesAnswer("ok_get_purchases", answer);
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.asArray()->size(), 2u);
    EXPECT_EQ(describe((*list.asArray())[0]), "p2 b consumed");
    EXPECT_EQ(describe((*list.asArray())[1]), "p1 a");

    // Without "purchases" (or with null) a list answer is an empty list.
    for (const Value& empty : {Value(Record{}), Value(Record{{"purchases", nullptr}})}) {
        const Value none = InappService::ReadPurchasesAnswer("ok_get_purchases", empty);
        ASSERT_TRUE(none.isArray());
        EXPECT_TRUE(none.asArray()->empty());
    }

    // One bad entry spoils the whole list: with a good p1 at index 0 and a p2 without a product
    // id, the reader throws and names "purchases"[1], counted from zero. An empty object in place
    // of the list is an error too, unlike the null in the loop above.
    const struct {
        Value answer;
        std::string error;
    } faults[] = {
        {nullptr, "invalid ok_get_purchases answer: the answer is null, not an object"},
        {Record{{"purchases", Record{}}},
         "invalid ok_get_purchases answer: \"purchases\" is Object, not a list"},
        {Record{{"purchases", Value("p1")}},
         "invalid ok_get_purchases answer: \"purchases\" is String, not a list"},
        {Record{
             {"purchases", ValueArray{PurchaseRecord("p1", "a"), Record{{"purchase_id", "p2"}}}}},
         "invalid ok_get_purchases answer: \"purchases\"[1]: \"product_id\" is missing"},
        {Record{{"purchases", ValueArray{Value(3)}}},
         "invalid ok_get_purchases answer: \"purchases\"[0]: is Number, not an object"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.error);
        try {
            InappService::ReadPurchasesAnswer("ok_get_purchases", f.answer);
            // Reached when the reader returns normally; without it a reader that had stopped
            // throwing would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), f.error);
        }
    }
}

class InappServiceTest : public http_testing::HttpTest {
protected:
    // The base set-up may skip the test, and a skip there ends just the base function, so it has
    // to be checked again here. Then the base's server is dropped and the service gets the fake's
    // address, which can be asked for only once the fake exists.
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server.reset();
        fake = std::make_unique<FakeIapServer>();
        service.configure(InappService::Settings{fake->url()});
    }
    // Drives the loop until the promise is fulfilled or rejected. A rejection counts as settled
    // too, so the caller has to look at success; value then holds the reason.
    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& promise) {
        auto outcome = watch(promise);
        runUntil([&] { return outcome->settled; });
        return outcome;
    }

    // Declared before service, so that service is destroyed first, while the server still exists.
    std::unique_ptr<FakeIapServer> fake;
    InappService service{InappService::Settings{}};
};

TEST_F(InappServiceTest, EachCallCarriesItsNetworksTokenKey) {
    // Two answers for the same method are handed out in the order they were queued: the first
    // vk_get_purchase call gets the purchase, the second the null.
    fake->answer("vk_get_purchase", Record{{"purchase", PurchaseRecord("p1", "gems")}});
    fake->answer("vk_get_purchase", Record{{"purchase", nullptr}});
    for (const char* method : {"vk_get_purchases", "ok_get_purchases", "my_get_purchases"})
        fake->answer(method, Record{{"purchases", ValueArray{PurchaseRecord("p3", "coins")}}});
    for (const char* method : {"vk_consume_purchase", "ok_consume_purchase", "my_consume_purchase"})
        fake->answer(method, Record{{"done", true}});

    // The last argument picks the order type: false goes out as "real" and true as "test", as the
    // expected arguments below show.
    EXPECT_EQ(
        describe(settle(service.vk_get_purchase(std::string("vk-auth"), "order-5", false))->value),
        "p1 gems");
    // A token of nullopt is still sent, as a JSON null; the key is not dropped from the arguments.
    EXPECT_EQ(describe(settle(service.vk_get_purchase(std::nullopt, "order-6", true))->value),
              "null");
    using Get = kestrel::PromisePtr (InappService::*)(const InappService::Auth&);
    using Consume =
        kestrel::PromisePtr (InappService::*)(const InappService::Auth&, const std::string&);
    // The networks' methods share a signature, so pointers to members can run them through the
    // same steps. The parentheses in (service.*get)(...) are needed, since a call binds tighter
    // than .* does.
    for (Get get : {&InappService::vk_get_purchases, &InappService::ok_get_purchases,
                    &InappService::my_get_purchases}) {
        const auto o = settle((service.*get)(std::string("net-auth")));
        ASSERT_TRUE(o->success) << messageOf(o->value);
        ASSERT_TRUE(o->value.isArray());
        EXPECT_EQ(describe((*o->value.asArray())[0]), "p3 coins");
    }
    // The server's answer to a consumption comes through unchanged as the promise's value.
    for (Consume consume : {&InappService::vk_consume_purchase, &InappService::ok_consume_purchase,
                            &InappService::my_consume_purchase}) {
        const auto o = settle((service.*consume)(std::string("net-auth"), "p3"));
        EXPECT_EQ(kestrel::JsonText::compact(o->value), "{\"done\":true}");
    }

    // The text form pins three things at once: the order of the calls, the key under which a
    // network's token is sent, and the order of the keys within the arguments.
    std::vector<std::string> seen;
    for (const auto& call : fake->calls())
        seen.push_back(call.method + " " + kestrel::JsonText::compact(Value(call.args)));
    const std::vector<std::string> expected = {
        "vk_get_purchase "
        "{\"vk_auth_token\":\"vk-auth\",\"order_type\":\"real\",\"order_id\":\"order-5\"}",
        "vk_get_purchase {\"vk_auth_token\":null,\"order_type\":\"test\",\"order_id\":\"order-6\"}",
        "vk_get_purchases {\"vk_auth_token\":\"net-auth\"}",
        "ok_get_purchases {\"ok_auth_token\":\"net-auth\"}",
        "my_get_purchases {\"my_auth_token\":\"net-auth\"}",
        "vk_consume_purchase {\"vk_auth_token\":\"net-auth\",\"purchase_id\":\"p3\"}",
        "ok_consume_purchase {\"ok_auth_token\":\"net-auth\",\"purchase_id\":\"p3\"}",
        "my_consume_purchase {\"my_auth_token\":\"net-auth\",\"purchase_id\":\"p3\"}",
    };
    EXPECT_EQ(seen, expected);
    for (const auto& batch : fake->game.batches())
        EXPECT_EQ(batch.api, "IAP:0.0.1");
}

TEST_F(InappServiceTest, RefusalsAndMalformedAnswersReject) {
    // Two ways to fail, with different reasons: a refusal rejects with the server's own record,
    // while an answer of the wrong shape rejects with a message that names the call.
    fake->refuse("ok_get_purchases", Record{{"code", "bad_auth"}});
    fake->answer("my_get_purchases", Value("nope"));
    const auto refused = settle(service.ok_get_purchases(std::string("a")));
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(kestrel::JsonText::compact(refused->value), "{\"code\":\"bad_auth\"}");
    const auto malformed = settle(service.my_get_purchases(std::string("a")));
    EXPECT_FALSE(malformed->success);
    EXPECT_EQ(messageOf(malformed->value),
              "invalid my_get_purchases answer: the answer is String, not an object");

    // Without an address the call still returns a promise and the failure arrives as its
    // rejection, so a caller can handle it like a failed request.
    InappService unconfigured{InappService::Settings{}};
    const auto none = settle(unconfigured.vk_get_purchases(std::string("a")));
    EXPECT_EQ(messageOf(none->value),
              "the purchase service has no server address (call \"vk_get_purchases\")");
}

// The token goes out as one string, '$' signs included; joining its parts is left to the caller.
TEST_F(InappServiceTest, GameDistributionCallsCarryTheirTokenKey) {
    fake->answer("gd_get_purchases", Record{{"purchases", ValueArray{Record{
                                                              {"purchase_id", "g1"},
                                                              {"product_id", "gems"},
                                                              {"consumed", false},
                                                          }}}});
    fake->answer("gd_consume_purchase", Record{{"done", true}});
    const auto listed = settle(service.gd_get_purchases(std::string("u$s$k")));
    ASSERT_TRUE(listed->success) << messageOf(listed->value);
    // consumed false and no pending: both flags false.
    EXPECT_EQ(describe((*listed->value.asArray())[0]), "g1 gems");
    const auto consumed = settle(service.gd_consume_purchase(std::string("u$s$k"), "g1"));
    EXPECT_EQ(kestrel::JsonText::compact(consumed->value), "{\"done\":true}");
    std::vector<std::string> seen;
    for (const auto& call : fake->calls())
        seen.push_back(call.method + " " + kestrel::JsonText::compact(Value(call.args)));
    // The parentheses around the vector keep the commas inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "gd_get_purchases {\"gd_auth_token\":\"u$s$k\"}",
                        "gd_consume_purchase {\"gd_auth_token\":\"u$s$k\",\"purchase_id\":\"g1\"}",
                    }));
}

// The Google Play verification, as "id product flags" lines, and what it sent.
TEST_F(InappServiceTest, GooglePlayPurchasesTheServiceDoesNotConfirmArePending) {
    // A StorePurchase is given as product, then token. The token turns up as the purchase id in
    // the results.
    const std::vector<InappService::StorePurchase> store = {{"gems", "tok-1"}, {"coins", "tok-2"}};
    const auto lines = [&](const std::vector<InappService::StorePurchase>& bought) {
        const auto o = settle(service.gp_get_purchases(bought));
        // EXPECT_TRUE and not ASSERT_TRUE, because the latter needs a function that returns void
        // and this lambda returns the lines.
        EXPECT_TRUE(o->success);
        std::vector<std::string> out;
        for (const Value& item : *o->value.asArray())
            out.push_back(describe(item));
        return out;
    };
    // The service verified the second one, and answers with it first.
    fake->answer("gp_get_purchases",
                 Record{{"purchases", ValueArray{PurchaseRecord("tok-2", "coins", true)}}});
    // Confirmed purchases come first, as the server gave them, and those it left out follow as
    // pending. Here tok-2 is in the answer, so tok-1 is left over.
    EXPECT_EQ(lines(store),
              (std::vector<std::string>{"tok-2 coins consumed", "tok-1 gems pending"}));
    // A refusal and an unreadable answer end alike: the promise is fulfilled and both store
    // purchases are listed as pending, in the store's order. A payment that the store reports is
    // thus not lost while the server fails.
    fake->refuse("gp_get_purchases", Record{{"code", "store_down"}});
    EXPECT_EQ(lines(store),
              (std::vector<std::string>{"tok-1 gems pending", "tok-2 coins pending"}));
    fake->answer("gp_get_purchases", Value("garbled"));
    EXPECT_EQ(lines(store),
              (std::vector<std::string>{"tok-1 gems pending", "tok-2 coins pending"}));
    fake->answer("gp_get_purchases", Record{{"purchases", ValueArray{PurchaseRecord("old", "a")}}});
    // With nothing from the store the request is still made, and a purchase known to the server
    // alone is returned.
    EXPECT_EQ(lines({}), (std::vector<std::string>{"old a"}));

    const auto calls = fake->calls();
    // The refused and the garbled request count as well, which makes four. The test has to stop on
    // another number, since calls[3] is read below.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(kestrel::JsonText::compact(Value(calls[0].args)),
              "{\"package_id\":\"com.zandol.gemvale\",\"purchases\":[{\"gp_token\":\"tok-1\","
              "\"product\":\"gems\"},{\"gp_token\":\"tok-2\",\"product\":\"coins\"}]}");
    EXPECT_EQ(kestrel::JsonText::compact(Value(calls[3].args)),
              "{\"package_id\":\"com.zandol.gemvale\",\"purchases\":[]}");

    // Without an address nothing is sent, and the store's purchases are pending.
    InappService unconfigured{InappService::Settings{}};
    const auto o = settle(unconfigured.gp_get_purchases(store));
    ASSERT_TRUE(o->success);
    EXPECT_EQ(o->value.asArray()->size(), 2u);
    EXPECT_EQ(fake->calls().size(), 4u);
}

}  // namespace
}  // namespace match3::testing
