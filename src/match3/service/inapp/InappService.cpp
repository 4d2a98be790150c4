/*
 * Talks to the game server's purchase service: an operation builds a record of arguments, sends it
 * through call as a batch of one, and either hands the raw answer on or reads it into
 * InappPurchase objects. Most of the named methods only choose a method name and a token key for
 * the shared getPurchases and consume. Reading is strict about shape and ids but lenient about
 * flags. Only gp_get_purchases recovers from a failure, by offering the store's own purchases as
 * pending.
 */
#include "match3/service/inapp/InappService.h"

#include <string_view>
#include <unordered_set>

#include "app/EnvironmentConfig.h"
#include "error/Error.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// An absent token is sent as null, so its key stays in the request.
Value authValue(const InappService::Auth& auth) {
    return auth ? Value(*auth) : Value(nullptr);
}

kestrel::Error fault(const std::string& method, const std::string& what) {
    return kestrel::Error("invalid " + method + " answer: " + what);
}

const Record& answerRecord(const std::string& method, const Value& answer) {
    if (!answer.isRecord())
        throw fault(method, "the answer is " + answer.typeName() + ", not an object");
    return *answer.asRecord();
}

// Where in the answer an entry is: "\"purchase\": " or "\"purchases\"[i]: "; built only
// for a fault.
struct PurchasePlace {
    const char* key;
    // Negative stands for a single purchase and leaves the brackets out; key "purchases" with
    // index 2 reads "purchases"[2] in the error text.
    long index = -1;
    std::string text() const {
        return "\"" + std::string(key) + "\"" +
               (index < 0 ? std::string() : "[" + std::to_string(index) + "]") + ": ";
    }
};

const std::string& requiredText(const std::string& method, const Record& record, const char* key,
                                const PurchasePlace& place) {
    // A value that is not a string is reported as missing too, while an empty string passes. The
    // returned reference points into the record, so it must be used while the answer lives.
    const Value* value = record.find(key);
    if (!value || !value->isString())
        throw fault(method, place.text() + "\"" + key + "\" is missing");
    return value->asString();
}

// Absent, null and non-boolean values read as false: a 1 or a "true" in text does not set the
// flag.
bool optionalFlag(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isBool() && value->asBool();
}

// One purchase record {purchase_id, product_id, consumed?, pending?}.
std::shared_ptr<InappPurchase> readPurchase(const std::string& method, const Value& entry,
                                            const PurchasePlace& place) {
    if (!entry.isRecord())
        throw fault(method, place.text() + "is " + entry.typeName() + ", not an object");
    const Record& record = *entry.asRecord();
    auto purchase =
        std::make_shared<InappPurchase>(requiredText(method, record, "purchase_id", place),
                                        requiredText(method, record, "product_id", place));
    purchase->consumed = optionalFlag(record, "consumed");
    purchase->pending = optionalFlag(record, "pending");
    return purchase;
}

// For a purchase known from the store alone: the pending flag keeps it from being credited before
// the server confirms it.
std::shared_ptr<InappPurchase> pendingPurchase(const InappService::StorePurchase& bought) {
    auto purchase = std::make_shared<InappPurchase>(bought.purchaseID, bought.productID);
    purchase->setPending(true);
    return purchase;
}

}  // namespace

InappService::Settings InappService::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("IAP_URL")};
}

InappService& InappService::Instance() {
    static InappService instance{Settings{}};
    return instance;
}

Value InappService::ReadPurchaseAnswer(const std::string& method, const Value& answer) {
    const Record& record = answerRecord(method, answer);
    const Value* purchase = record.find("purchase");
    // Having no purchase is a normal answer and gives null; only one that is present but malformed
    // raises.
    if (!purchase || purchase->isNullish())
        return Value(nullptr);
    return Value(readPurchase(method, *purchase, PurchasePlace{"purchase"}));
}

Value InappService::ReadPurchasesAnswer(const std::string& method, const Value& answer) {
    const Record& record = answerRecord(method, answer);
    const Value* list = record.find("purchases");
    // A missing or null list counts as no purchases. ReadVerifiedPurchases relies on getting an
    // array whenever this method returns.
    if (!list || list->isNullish())
        return ValueArray{};
    if (!list->isArray())
        throw fault(method, "\"purchases\" is " + list->typeName() + ", not a list");
    ValueArray out;
    out.reserve(list->asArray()->size());
    long index = 0;
    for (const Value& entry : *list->asArray())
        out.emplace_back(readPurchase(method, entry, PurchasePlace{"purchases", index++}));
    return out;
}

Value InappService::ReadVerifiedPurchases(const Value& answer,
                                          const std::vector<StorePurchase>& store) {
    Value verified = ReadPurchasesAnswer("gp_get_purchases", answer);
    // A reference into verified, so the purchases added below are part of the value returned.
    ValueArray& list = *verified.asArray();
    // The texts live in the purchases, which the list keeps alive.
    std::unordered_set<std::string_view> known;
    known.reserve(list.size());
    for (const Value& item : list)
        known.insert(item.objectAs<InappPurchase>()->id);
    // Growing the list may move its Values but not the purchases they point to, so the views in
    // known stay valid.
    list.reserve(list.size() + store.size());
    // When the server answers "a" and the store lists "a" and "b", the result is the server's "a",
    // then a pending "b". Ids added here do not go into known, so only the server's answer decides
    // what is left out.
    for (const StorePurchase& bought : store)
        if (!known.count(bought.purchaseID))
            list.emplace_back(pendingPurchase(bought));
    return verified;
}

// The fallback list: the store's purchases in their order, none confirmed. An empty store gives an
// empty list.
Value InappService::PendingPurchases(const std::vector<StorePurchase>& store) {
    ValueArray list;
    list.reserve(store.size());
    for (const StorePurchase& bought : store)
        list.emplace_back(pendingPurchase(bought));
    return list;
}

PromisePtr InappService::call(const std::string& method, Record args) {
    // Checked before a batch is made, so that an unset address reaches the caller as a rejection
    // naming the method, not as an exception.
    if (settings_.url.empty())
        return Promise::Reject(Value::error(kestrel::Error(
            "the purchase service has no server address (call \"" + method + "\")")));
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    // Adding the call yields its promise, which is in hand before the batch is submitted.
    PromisePtr result = batch->call(method, std::move(args));
    batch->submit();
    return result;
}

PromisePtr InappService::vk_get_purchase(const Auth& auth, const std::string& orderId,
                                         bool testOrders) {
    const std::string method = "vk_get_purchase";
    return call(method, Record{{"vk_auth_token", authValue(auth)},
                               {"order_type", testOrders ? "test" : "real"},
                               {"order_id", orderId}})
        ->then([method](const Value& answer) { return ReadPurchaseAnswer(method, answer); });
}

PromisePtr InappService::getPurchases(const std::string& method, const char* tokenKey,
                                      const Auth& auth) {
    // The callback copies the method name, as the reference may point to a temporary of the
    // caller. The token goes into the request only and is not kept for the answer.
    return call(method, Record{{tokenKey, authValue(auth)}})->then([method](const Value& answer) {
        return ReadPurchasesAnswer(method, answer);
    });
}

PromisePtr InappService::consume(const std::string& method, const char* tokenKey, const Auth& auth,
                                 const std::string& purchaseId) {
    // The answer is passed on unread: unlike the listings, a consumption has no shape check here,
    // and callers get the server's value as it came.
    return call(method, Record{{tokenKey, authValue(auth)}, {"purchase_id", purchaseId}});
}

// In this and the wrappers below, the method and the token key share a prefix. Keep the pair
// together when adding one, or the token travels under another network's key.
PromisePtr InappService::vk_get_purchases(const Auth& auth) {
    return getPurchases("vk_get_purchases", "vk_auth_token", auth);
}
PromisePtr InappService::ok_get_purchases(const Auth& auth) {
    return getPurchases("ok_get_purchases", "ok_auth_token", auth);
}
PromisePtr InappService::my_get_purchases(const Auth& auth) {
    return getPurchases("my_get_purchases", "my_auth_token", auth);
}
PromisePtr InappService::gd_get_purchases(const Auth& auth) {
    return getPurchases("gd_get_purchases", "gd_auth_token", auth);
}
PromisePtr InappService::gd_consume_purchase(const Auth& auth, const std::string& purchaseId) {
    return consume("gd_consume_purchase", "gd_auth_token", auth, purchaseId);
}

PromisePtr InappService::gp_get_purchases(const std::vector<StorePurchase>& purchases) {
    ValueArray sent;
    sent.reserve(purchases.size());
    for (const StorePurchase& bought : purchases)
        sent.emplace_back(Record{{"gp_token", bought.purchaseID}, {"product", bought.productID}});
    // One shared copy serves both callbacks, because the caller's vector may be gone when the
    // answer comes.
    auto store = std::make_shared<const std::vector<StorePurchase>>(purchases);
    // The except follows the then, so it covers an unreadable answer as well as a failed call or
    // an unset address. With "a" and "b" in the store and the server out of reach, both come back
    // pending, and the caller sees a list where the other listings would reject.
    return call("gp_get_purchases",
                Record{{"package_id", PackageId}, {"purchases", Value(std::move(sent))}})
        ->then([store](const Value& answer) { return ReadVerifiedPurchases(answer, *store); })
        ->except([store](const Value&) { return PendingPurchases(*store); });
}

PromisePtr InappService::vk_consume_purchase(const Auth& auth, const std::string& purchaseId) {
    return consume("vk_consume_purchase", "vk_auth_token", auth, purchaseId);
}
PromisePtr InappService::ok_consume_purchase(const Auth& auth, const std::string& purchaseId) {
    return consume("ok_consume_purchase", "ok_auth_token", auth, purchaseId);
}
PromisePtr InappService::my_consume_purchase(const Auth& auth, const std::string& purchaseId) {
    return consume("my_consume_purchase", "my_auth_token", auth, purchaseId);
}

}  // namespace match3
