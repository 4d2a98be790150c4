#include "match3/service/ok/OKConnectionJS.h"

#include <functional>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/push/PushSettings.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

kestrel::Error pageFault(const std::string& call, const std::string& what) {
    return kestrel::Error(call + ": " + what);
}

std::string requiredText(const std::string& call, const Record& record, const char* key,
                         const std::string& where = "") {
    const Value* value = record.find(key);
    if (!value || !value->isString())
        throw pageFault(call, where + "\"" + key + "\" is missing");
    return value->asString();
}

std::string optionalText(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

double optionalNumber(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isNumber() ? value->asNumber() : 0;
}

// Tries of the lookup from the index on: the first unconsumed purchase of the product, or null
// once the waits are used up.
PromisePtr poll(InappService* service, std::optional<std::string> auth, std::string productId,
                size_t index) {
    const auto next = [service, auth, productId, index]() -> Value {
        if (index >= std::size(OKConnectionJS::LookupWaits))
            return Value(nullptr);
        return Value(Promise::WallClockDelay(OKConnectionJS::LookupWaits[index])
                         ->then([service, auth, productId, index](const Value&) {
                             return Value(poll(service, auth, productId, index + 1));
                         }));
    };
    return service->ok_get_purchases(auth)->then(
        [next, productId](const Value& list) {
            if (list.isArray())
                for (const Value& item : *list.asArray()) {
                    const auto purchase = item.objectAs<InappPurchase>();
                    if (purchase && purchase->productId == productId && !purchase->consumed)
                        return item;
                }
            return next();
        },
        [next](const Value& reason) {
            kestrel::Log.warning("okiap", "Inapp resolve failed: $(err)", Record{{"err", reason}});
            return next();
        });
}

}  // namespace

OKConnectionJS::OKConnectionJS(JSApi& page, InappService& purchases)
    : page_(page), purchases_(purchases) {
    const std::weak_ptr<OKConnectionJS*> self = self_;
    page_.expose("ok_update_purchases", [self](const ValueArray&) {
        if (const auto connection = self.lock();
            connection && *connection && (*connection)->listener_)
            (*connection)->listener_->on_purchases_updated();
        return Value();
    });
}

OKConnectionJS::~OKConnectionJS() {
    *self_ = nullptr;
}

PromisePtr OKConnectionJS::login() {
    return Promise::Reject(Value::error(kestrel::Error("login not implemented on this platform")));
}

std::shared_ptr<OKOwnProfile> OKConnectionJS::ReadProfile(const Value& answer) {
    const std::string call = "ok_query_profile";
    if (!answer.isRecord())
        throw pageFault(call, "the answer is " + answer.typeName() + ", not an object");
    const OKAppInfo* app = OKAppInfo::Instance();
    if (!app)
        throw pageFault(call, "the OK application settings are not initialised");
    const Record& record = *answer.asRecord();
    auto profile = std::make_shared<OKOwnProfile>();
    profile->user_id = requiredText(call, record, "user_id");
    const std::string session = requiredText(call, record, "session_key");
    const std::string signature = requiredText(call, record, "auth_sig");
    profile->auth_token = app->app_id + "$" + profile->user_id + "$" + session + "$" + signature;
    profile->name = optionalText(record, "name");
    profile->photo = optionalText(record, "photo");
    return profile;
}

PromisePtr OKConnectionJS::query_profile() {
    const std::weak_ptr<OKConnectionJS*> self = self_;
    return page_.invokeAsync("ok_query_profile")->then([self](const Value& answer) {
        auto profile = ReadProfile(answer);
        if (const auto connection = self.lock(); connection && *connection)
            (*connection)->auth_ = profile->auth_token;
        return Value(profile);
    });
}

Value OKConnectionJS::ReadInvited(const Value& answer) {
    if (!answer.isString())
        return Value(nullptr);
    ValueArray ids;
    const std::string& text = answer.asString();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        ids.emplace_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return Value(std::move(ids));
}

PromisePtr OKConnectionJS::invite_friends(const ValueArray&) {
    return page_.invokeAsync("ok_invite_friends")->then([](const Value& answer) {
        return ReadInvited(answer);
    });
}

PromisePtr OKConnectionJS::query_friends() {
    return page_.invokeAsync("ok_query_friends")->then([](const Value& answer) {
        if (!answer.isArray())
            throw pageFault("ok_query_friends",
                            "the answer is " + answer.typeName() + ", not a list");
        return answer;
    });
}

PromisePtr OKConnectionJS::install_notifications(bool others, bool game_completed) {
    // The push settings go with the material of the last profile query.
    if (!auth_)
        return Promise::Reject(
            Value::error(kestrel::Error("install_notifications: no OK profile has been queried")));
    return OKPush::Instance().configure_push(*auth_, others, game_completed);
}

void OKConnectionJS::sharePost(const std::string& postId) {
    page_.invokeAsync("ok_make_post", ValueArray{Value(postId)})
        ->then(
            [postId](const Value&) {
                kestrel::Log.trace("oksocial", "Post $(post_id) successful",
                                   Record{{"post_id", postId}});
                return Value();
            },
            [postId](const Value& reason) {
                kestrel::Log.warning("oksocial", "Post $(post_id) failed: $(err)",
                                     Record{{"post_id", postId}, {"err", reason}});
                return Value();
            });
}

Value OKConnectionJS::ReadProducts(const Value& answer) {
    const std::string call = "ok_query_products";
    if (!answer.isArray())
        throw pageFault(call, "the answer is " + answer.typeName() + ", not a list");
    ValueArray products;
    products.reserve(answer.asArray()->size());
    size_t index = 0;
    for (const Value& entry : *answer.asArray()) {
        const std::string where = "[" + std::to_string(index++) + "] ";
        if (!entry.isRecord())
            throw pageFault(call, where + "is " + entry.typeName() + ", not an object");
        const Record& record = *entry.asRecord();
        auto product = std::make_shared<InappProduct>(requiredText(call, record, "id", where));
        product->withPrice(optionalNumber(record, "pay_amount"),
                           optionalNumber(record, "price_oks"), "ОК",
                           optionalText(record, "price_string"));
        if (std::string offer = optionalText(record, "offer_id"); !offer.empty())
            product->withOfferID(std::move(offer));
        products.emplace_back(product);
    }
    return Value(std::move(products));
}

PromisePtr OKConnectionJS::queryProducts(const std::vector<std::string>&) {
    return page_.invokeAsync("ok_query_products")->then([](const Value& answer) {
        return ReadProducts(answer);
    });
}

PromisePtr OKConnectionJS::fetchPurchases() {
    return purchases_.ok_get_purchases(auth_);
}

PromisePtr OKConnectionJS::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    return purchases_.ok_consume_purchase(auth_, purchase->id);
}

PromisePtr OKConnectionJS::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    InappService* service = &purchases_;
    const std::optional<std::string> auth = auth_;
    const std::string productId = product->id;
    return page_.invokeAsync("ok_purchase", ValueArray{Value(product->offer_id)})
        ->then([service, auth, productId](const Value&) {
            return Value(poll(service, auth, productId, 0)->then([](const Value& found) {
                if (!found.objectAs<InappPurchase>())
                    throw kestrel::Error("resolve_failed");
                return found;
            }));
        });
}

}  // namespace match3
