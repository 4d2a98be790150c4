/*
 * Sells through the page and settles through the game server: page calls give the products, the
 * auth material and the payment, while InappService lists and consumes. Page, service and ledger
 * sit in one shared State that the callbacks capture, so a chain can finish after the provider
 * object is gone. One listing helper serves both fetching and buying; buying then filters the list
 * through the ledger that consumption fills.
 */
#include "match3/service/inapp/InappGD.h"

#include "error/Error.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PurchaseLookup.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/PageAnswerFields.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// Page and service are held as plain pointers: both must outlive the State, which pending
// callbacks can keep alive longer than this object.
InappGD::InappGD(JSApi& page, InappService& service)
    : state_(std::make_shared<State>(State{&page, &service, {}})) {}

ProviderFactory::Made InappGD::Make(const ProviderFactory::Arguments&) {
    JSApi* page = JSApi::Instance();
    return {page ? std::make_shared<InappGD>(*page, InappService::Instance()) : nullptr, nullptr,
            nullptr};
}

Value InappGD::ReadProducts(const Value& answer) {
    const std::string call = "gd_query_products";
    if (!answer.isArray())
        throw PageAnswerFields::Fault(call, "the answer is " + answer.typeName() + ", not a list");
    ValueArray products;
    products.reserve(answer.asArray()->size());
    for (const Value& entry : *answer.asArray()) {
        // The count of products read so far is this entry's index, because a bad entry raises and
        // none is skipped: the third is reported as "[2] ".
        const std::string where = "[" + std::to_string(products.size()) + "] ";
        if (!entry.isRecord())
            throw PageAnswerFields::Fault(call, where + "is " + entry.typeName() + ", not an object");
        const Record& record = *entry.asRecord();
        auto product =
            std::make_shared<InappProduct>(PageAnswerFields::RequiredText(call, record, "id", where));
        product->withPrice(PageAnswerFields::OptionalNumber(record, "pay_amount"),
                           PageAnswerFields::OptionalText(record, "currencyAmount"),
                           PageAnswerFields::OptionalText(record, "currencyCode"),
                           PageAnswerFields::OptionalText(record, "price_string"));
        products.emplace_back(product);
    }
    return Value(std::move(products));
}

std::string InappGD::ReadAuth(const Value& answer) {
    const std::string call = "gd_query_auth";
    const Record& record = PageAnswerFields::Object(call, answer);
    const std::string user = PageAnswerFields::RequiredText(call, record, "user_id");
    const std::string session = PageAnswerFields::RequiredText(call, record, "session_id");
    // The parts "u", "s" and "k" give "u$s$k". A missing part raises here, before the service is
    // called.
    return user + "$" + session + "$" + PageAnswerFields::RequiredText(call, record, "session_key");
}

PromisePtr InappGD::queryProducts(const std::vector<std::string>&) {
    return state_->page->invokeAsync("gd_query_products")->then(&ReadProducts);
}

PromisePtr InappGD::Listed(const std::shared_ptr<State>& state) {
    return state->page->invokeAsync("gd_query_auth")->then([state](const Value& answer) {
        // The service's promise is handed back inside the Value, so the step chained after Listed
        // receives the purchases themselves.
        return Value(state->service->gd_get_purchases(ReadAuth(answer)));
    });
}

PromisePtr InappGD::fetchPurchases() {
    return Listed(state_);
}

PromisePtr InappGD::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    const std::shared_ptr<State> state = state_;
    // Recorded before the page is asked and not taken back on failure, so a purchase made in the
    // meantime already passes over this id.
    state->ledger.started(purchase->id);
    const std::string id = purchase->id;
    return state->page->invokeAsync("gd_query_auth")->then([state, id](const Value& answer) {
        return Value(state->service->gd_consume_purchase(ReadAuth(answer), id));
    });
}

PromisePtr InappGD::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    const std::shared_ptr<State> state = state_;
    const std::string productId = product->id;
    return state->page->invokeAsync("gd_purchase", ValueArray{Value(productId)})
        ->then([state](const Value&) { return Value(Listed(state)); })
        ->then([state, productId](const Value& list) {
            Value open = PurchaseLookup::PickOpen(list, productId, &state->ledger);
            // Anything but an InappPurchase means the listing held no open purchase of this
            // product, and the purchase fails even though the page's payment call succeeded.
            if (!open.objectAs<InappPurchase>())
                throw kestrel::Error(Unresolved);
            return open;
        });
}

}  // namespace match3
