#include "ane/InappExtension.h"

#include <cmath>
#include <memory>

#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

Error Invalid(const std::string& where) {
    return Error("invalid answer: " + where);
}

const std::string* TextField(const Record& record, std::string_view key) {
    const Value* field = record.find(key);
    return field && field->isString() ? &field->asString() : nullptr;
}

// The records of the answer's list under the key: the list once the status is "ok", else the
// failure the protocol states.
const ValueArray& AnswerList(const Value& answer, const char* key) {
    if (!answer.isRecord())
        throw Invalid("the answer is " + answer.typeName() + ", not an object");
    const Record& record = *answer.asRecord();
    const std::string* status = TextField(record, "status");
    const Value* list = record.find(key);
    if (status && *status == "ok" && list && list->isArray())
        return *list->asArray();
    if (status && *status == "ok" && list)
        throw Invalid(std::string(key) + " is " + list->typeName() + ", not a list");
    const std::string* error = TextField(record, "error");
    const std::string text = status ? *status : "no status";
    throw Error(text + ": " + (error && !error->empty() ? *error : "no description"));
}

const Record& Entry(const Value& entry, const char* key, size_t index) {
    if (!entry.isRecord())
        throw Invalid(std::string(key) + "[" + std::to_string(index) + "] is " + entry.typeName() +
                      ", not an object");
    return *entry.asRecord();
}

std::string RequiredText(const Record& record, const char* list, size_t index,
                         std::string_view field) {
    if (const std::string* text = TextField(record, field))
        return *text;
    throw Invalid(std::string(list) + "[" + std::to_string(index) + "] has no text " +
                  std::string(field));
}

std::shared_ptr<IInApp::Purchase> PurchaseOf(const Value& entry, size_t index) {
    const Record& record = Entry(entry, "purchases", index);
    auto purchase = std::make_shared<IInApp::Purchase>();
    purchase->productID = RequiredText(record, "purchases", index, "product_id");
    purchase->purchaseID = RequiredText(record, "purchases", index, "purchase_id");
    return purchase;
}

// A failed call keeps its value; an answer is read by the reader.
ANEFuturePtr Reading(const ANEFuturePtr& call, Value (*read)(const Value&)) {
    return call->then([read](bool success, const Value& data) {
        if (!success)
            return Value(ANEFuture::Failed(data));
        return read(data);
    });
}

}  // namespace

InappExtension::InappExtension() : ExtensionBase(ContextType) {}

Value InappExtension::ReadProducts(const Value& answer) {
    const ValueArray& list = AnswerList(answer, "products");
    ValueArray products;
    products.reserve(list.size());
    for (const Value& entry : list) {
        const size_t index = products.size();
        const Record& record = Entry(entry, "products", index);
        auto product = std::make_shared<Product>();
        product->id = RequiredText(record, "products", index, "product_id");
        if (const std::string* currency = TextField(record, "currency"))
            product->currency = *currency;
        if (const std::string* text = TextField(record, "price_string"))
            product->priceString = *text;
        const Value* price = record.find("price");
        const double hundredths = price && price->isNumber() ? std::trunc(price->asNumber()) : NAN;
        if (!(hundredths >= -2147483648.0 && hundredths <= 2147483647.0))
            throw Invalid("products[" + std::to_string(index) + "] has no 32-bit price");
        product->price = static_cast<int32_t>(hundredths);
        products.emplace_back(std::move(product));
    }
    return Value(std::move(products));
}

Value InappExtension::ReadPurchases(const Value& answer) {
    const ValueArray& list = AnswerList(answer, "purchases");
    ValueArray purchases;
    purchases.reserve(list.size());
    for (const Value& entry : list)
        purchases.emplace_back(PurchaseOf(entry, purchases.size()));
    return Value(std::move(purchases));
}

std::vector<IInApp::Purchase> InappExtension::ReadPurchasesUpdate(const std::string& level) {
    Value answer;
    try {
        answer = JsonParser::parse(level);
    } catch (const std::exception&) {
        // The parser's message may quote the text, which holds tokens.
        throw Invalid("the event's " + std::to_string(level.size()) + " characters are no JSON");
    }
    const ValueArray& list = AnswerList(answer, "purchases");
    std::vector<Purchase> purchases;
    purchases.reserve(list.size());
    for (const Value& entry : list)
        purchases.push_back(*PurchaseOf(entry, purchases.size()));
    return purchases;
}

ANEFuturePtr InappExtension::initialize() {
    return invoke_async("initialize");
}

bool InappExtension::is_connected() {
    const Value answer = invoke("isConnected");
    if (!answer.isBool())
        throw TypeError("isConnected answered " + answer.typeName() + ", not a boolean");
    return answer.asBool();
}

ANEFuturePtr InappExtension::connect() {
    return invoke_async("connect");
}

void InappExtension::setPurchaseCallback(PurchaseCallback callback) {
    purchaseCallback_ = std::move(callback);
}

ANEFuturePtr InappExtension::queryProducts(const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i)
        (joined += i ? "," : "") += ids[i];
    return Reading(invoke_async("queryProducts", {std::move(joined)}), &ReadProducts);
}

ANEFuturePtr InappExtension::queryPurchases() {
    return Reading(invoke_async("queryPurchases"), &ReadPurchases);
}

ANEFuturePtr InappExtension::consumePurchase(const std::string& purchaseID) {
    return invoke_async("consumePurchase", {purchaseID});
}

ANEFuturePtr InappExtension::purchase(const std::string& productID) {
    return Reading(invoke_async("purchase", {productID}), &ReadPurchases);
}

bool InappExtension::onSpecialStatus(const std::string& code, const std::string& level) {
    log("GOT STATUS " + code);
    if (code == PurchasesUpdate && purchaseCallback_) {
        std::vector<Purchase> purchases;
        try {
            purchases = ReadPurchasesUpdate(level);
        } catch (const std::exception& e) {
            log(std::string("Purchase updated with error: ") + e.what());
            return true;
        }
        purchaseCallback_(purchases);
        return true;
    }
    // Unhandled: the base's line, with the level's length in place of the level.
    log(UnknownStatusLine(code, std::to_string(level.size()) + " characters"));
    return true;
}

}  // namespace kestrel
