// The "inapp" context over the scripted native half: the joined ids, the reading of its
// answer objects (golden table), and its status events with and without a purchase callback.
#include "ane/InappExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedContextTest.h"
#include "data/NumberText.h"

namespace kestrel {
namespace {

using platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// A settled future as "ok <records>" or "failed <message or text>"; "pending" before.
struct Heard {
    // Stays "pending" if the listener never runs, so a missing answer shows up as a text mismatch.
    std::string text = "pending";
};

// Joins the entries with " | ". Missing texts are written as empty, so a product with only id a
// and price 2 gives "a", two spaces, "2" and a trailing space. That is why several expected texts
// below hold double or trailing spaces.
std::string Describe(const Value& list) {
    std::string out;
    for (const Value& item : *list.asArray()) {
        out += out.empty() ? "" : " | ";
        if (const auto product = item.objectAs<IInApp::Product>())
            out += product->id + " " + product->currency + " " +
                   NumberText::format(product->price) + " " + product->priceString;
        else if (const auto purchase = item.objectAs<IInApp::Purchase>())
            out += purchase->productID + " " + purchase->purchaseID;
    }
    return out;
}

class InappExtensionTest : public ane_testing::ScriptedContextTest {
protected:
    // Each read case is one later answer of "queryProducts" or "purchase", taken in order.
    struct Case {
        const char* name;
        // 1 settles the native call as a success and 0 as a failure. A success can still end as
        // "failed" once the answer object has been read.
        int status;
        // 1 has the data parsed as JSON, and 0 passes it on as plain text.
        int format;
        const char* data;
        const char* heard;
    };

    // Builds the script in code, installs it and opens the inapp context. It has to run before
    // settle, emit or any use of context. It returns void because the fatal ASSERT_TRUE needs
    // that, and such a failure leaves only this function, not the test.
    void start(const std::vector<Case>& products, const std::vector<Case>& purchases) {
        ScriptedNativeExtension::Script script;
        script.extensionId = ExtensionBase::ExtensionID;
        auto& inapp = script.contexts["inapp"];
        for (const Case& c : products)
            inapp.answers["queryProducts"].push_back(Answer::Later(1, c.status, c.format, c.data));
        for (const Case& c : purchases)
            inapp.answers["purchase"].push_back(Answer::Later(1, c.status, c.format, c.data));
        // This answer fails the call itself, so queryPurchases throws at once and no future is
        // involved.
        inapp.answers["queryPurchases"] = {Answer::Fail("billing client gone")};
        // Drops wrappers made over an earlier native half, so that getInApp opens a context on the
        // new script.
        TessaroANE::Instance().resetForTesting();
        native = std::make_unique<ScriptedNativeExtension>(script);
        platform::NativeExtension::install(native.get());
        context = TessaroANE::Instance().getInApp();
        ASSERT_TRUE(context);
        context->set_logger([this](const std::string& line) { lines.push_back(line); });
    }
    // Turns one asynchronous answer into text that can be compared. The result is shared with the
    // listener, so a call arriving after this function has returned still has somewhere to write.
    std::string settle(const ANEFuturePtr& future) {
        auto heard = std::make_shared<Heard>();
        future->listen([heard](bool success, const Value& data) {
            heard->text = success ? "ok " + Describe(data) : "failed " + messageOf(data);
        });
        // Matches the delay of 1 given to each answer in start; with a shorter frame the text
        // would stay "pending".
        frame(1);
        return heard->text;
    }

    std::shared_ptr<IInApp> context;
    std::vector<std::string> lines;
};

TEST_F(InappExtensionTest, AnswersAreReadIntoRecordsOrTheStatedFailure) {
    // Prices lose their fraction, 19900.7 becoming 19900, and must fit 32 signed bits: 2147483648
    // is one above the largest. An exponent is allowed, so 1e2 reads as 100. Keys must match
    // whole, which keeps "pricey" and "price_str" from filling price and price_string. Byte
    // positions in parse errors count from 0: in the leading zero case byte 53 is the 0 and byte
    // 54 the 1 that may not follow it.
    const std::vector<Case> products = {
        {"a list in answer order, fractions cut off", 1, 1,
         R"({"status":"ok","products":[
             {"product_id":"gems_2","currency":"RUB","price":19900.7,"price_string":"199 ₽"},
             {"product_id":"gems_1","currency":"USD","price":199,"price_string":"$1.99"}]})",
         "ok gems_2 RUB 19900 199 ₽ | gems_1 USD 199 $1.99"},
        {"an empty list", 1, 1, R"({"status":"ok","products":[]})", "ok "},
        {"error without a text", 1, 1, R"({"status":"error"})", "failed error: no description"},
        {"error with its text", 1, 1, R"({"status":"error","error":"BILLING_UNAVAILABLE"})",
         "failed error: BILLING_UNAVAILABLE"},
        {"ok without its list", 1, 1, R"({"status":"ok","purchases":[]})",
         "failed ok: no description"},
        {"a failed call keeps its value", 0, 0, "SERVICE_DISCONNECTED",
         "failed SERVICE_DISCONNECTED"},
        {"no object", 1, 1, "[1]", "failed invalid answer: the answer is Array, not an object"},
        {"a list that is no list", 1, 1, R"({"status":"ok","products":{}})",
         "failed invalid answer: products is Object, not a list"},
        {"an entry without its id", 1, 1, R"({"status":"ok","products":[{"price":1}]})",
         "failed invalid answer: products[0] has no text product_id"},
        {"a price beyond 32 bits", 1, 1,
         R"({"status":"ok","products":[{"product_id":"x","price":2147483648}]})",
         "failed invalid answer: products[0] has no 32-bit price"},
        // The plain shape is read from the text, anything else as parsed: the same records.
        {"plain fields in any order, with spaces", 1, 1,
         " { \"products\" : [ {\"price\" : -105 , \"product_id\":\"a\", \"price_string\":\"x y\"},"
         "{\"currency\":\"EUR\",\"product_id\":\"b\",\"price\":0} ] , \"status\" : \"ok\" }\n",
         "ok a  -105 x y | b EUR 0 "},
        {"a repeated field takes its last value", 1, 1,
         R"({"status":"ok","products":[{"product_id":"a","price":1,"price":2}]})", "ok a  2 "},
        {"an escaped text", 1, 1,
         R"({"status":"ok","products":[{"product_id":"a\u0062","price":1}]})", "ok ab  1 "},
        {"a field not read", 1, 1,
         R"({"status":"ok","products":[{"product_id":"a","price":1,"sku":7}]})", "ok a  1 "},
        {"keys that begin as read ones", 1, 1,
         R"({"status":"ok","products":[{"product_id":"a","pricey":"x","price":1,"price_str":"y"}]})",
         "ok a  1 "},
        {"a price of 16 digits", 1, 1,
         R"({"status":"ok","products":[{"product_id":"a","price":1000000000000000}]})",
         "failed invalid answer: products[0] has no 32-bit price"},
        {"a price with an exponent", 1, 1,
         R"({"status":"ok","products":[{"product_id":"a","price":1e2}]})", "ok a  100 "},
        {"a leading zero", 1, 1, R"({"status":"ok","products":[{"product_id":"a","price":01}]})",
         "failed invalid JSON at byte 54: expected ',' or '}'"},
        {"a text answer", 1, 0, "ok", "failed invalid answer: the answer is String, not an object"},
        {"text after the object", 1, 1, R"({"status":"ok","products":[]} [])",
         "failed invalid JSON at byte 30: unexpected text after the value"},
    };
    // These go through the same reading with purchases as the list name. An empty error text
    // counts as none, so the cancelled flow reports "no description" after its status.
    const std::vector<Case> purchases = {
        {"the purchases of the flow", 1, 1,
         R"({"status":"ok","purchases":[{"product_id":"gems_1","purchase_id":"tok-1"}]})",
         "ok gems_1 tok-1"},
        {"a purchase without its token", 1, 1,
         R"({"status":"ok","purchases":[{"product_id":"gems_1"}]})",
         "failed invalid answer: purchases[0] has no text purchase_id"},
        {"a cancelled flow", 1, 1, R"({"status":"canceled","error":""})",
         "failed canceled: no description"},
    };
    start(products, purchases);
    // Each call uses up the next scripted answer, so the loop must follow table order and make
    // exactly one call per case; an extra query would shift all later cases.
    for (const Case& c : products) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settle(context->queryProducts({"gems_1", "gems_2", "coins"})), c.heard);
    }
    for (const Case& c : purchases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settle(context->purchase("gems_1")), c.heard);
    }
    // A call the native side refuses raises its error.
    try {
        // The refusal comes out of the call itself, so a caller has to catch it here and not wait
        // for a failed future.
        context->queryPurchases();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "billing client gone");
    }
    const std::vector<std::string> sent = calls("inapp");
    // Stops before front() is used on an empty list, which would be undefined.
    ASSERT_FALSE(sent.empty());
    // The three ids cross the bridge as one text joined by commas, not as an array.
    EXPECT_EQ(sent.front(), R"(queryProducts("gems_1,gems_2,coins"))");
    // The queries fill indexes 0 to products.size() - 1, so the first purchase sits at
    // products.size().
    EXPECT_EQ(sent[products.size()], R"(purchase("gems_1"))");
}

TEST_F(InappExtensionTest, StatusEventsAreLoggedFirstAndPurchaseUpdatesReachTheCallback) {
    start({}, {});
    // The purchase_id here plays the part of a token, so the log lines expected below may hold the
    // length of this text but not the text.
    const std::string update =
        R"({"status":"ok","purchases":[{"product_id":"gems_1","purchase_id":"tok-secret"}]})";
    // Without a callback the event is unhandled, and its level (tokens) shows only its length.
    emit("inapp", "purchases_update", update);
    std::vector<std::string> heard;
    // From here on purchases_update counts as handled. Only an answer with status ok reaches the
    // callback; the error and unreadable ones end as a log line, so heard gets a single entry.
    context->setPurchaseCallback([&heard](const std::vector<IInApp::Purchase>& purchases) {
        for (const IInApp::Purchase& p : purchases)
            heard.push_back(p.productID + " " + p.purchaseID);
    });
    emit("inapp", "purchases_update", update);
    emit("inapp", "purchases_update", R"({"status":"error","error":"USER_CANCELED"})");
    emit("inapp", "purchases_update", R"({"status":"error"})");
    // Not JSON at all. The logged error gives the length, 10 characters plus the brace making 11,
    // and leaves the text out.
    emit("inapp", "purchases_update", "tok-secret{");
    // An unknown code is reported as unhandled even with a callback set, again with only the
    // length of its level, 10.
    emit("inapp", "billing_restarted", "tok-secret");
    EXPECT_EQ(heard, std::vector<std::string>{"gems_1 tok-secret"});
    // Every one of these events first logs "GOT STATUS" with its code, before any handling. The
    // update that reached the callback adds nothing more, which is why two such lines follow each
    // other after the first unhandled report.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "GOT STATUS purchases_update",
                  "unknown status dispatched: 'purchases_update' with '" +
                      std::to_string(update.size()) + " characters'",
                  "GOT STATUS purchases_update",
                  "GOT STATUS purchases_update",
                  "Purchase updated with error: error: USER_CANCELED",
                  "GOT STATUS purchases_update",
                  "Purchase updated with error: error: no description",
                  "GOT STATUS purchases_update",
                  "Purchase updated with error: invalid answer: the event's 11 characters are no "
                  "JSON",
                  "GOT STATUS billing_restarted",
                  "unknown status dispatched: 'billing_restarted' with '10 characters'",
              }));
    // The base's own codes pass by: a log line goes to the logger as it is.
    emit("inapp", "log", "billing ready");
    EXPECT_EQ(lines.back(), "billing ready");
}

}  // namespace
}  // namespace kestrel
