/*
 * Turns calls of the game into calls on the page bridge and checks what comes back before handing
 * it on. A profile query also stores the auth material in auth_, which the purchase lookups,
 * progress saves and push settings then send along, so it should come first. Buying has the page
 * place the order and the purchase service find the resulting purchase, while a shared ledger
 * marks purchases whose consumption has begun. Callbacks that need the connection reach it through
 * a weak reference, because answers may arrive after it is destroyed.
 */
#include "match3/service/vk/VKConnectionJS.h"

#include <functional>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PurchaseLookup.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/PageAnswerFields.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/vk/VKSocialService.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// The first purchase the try finds, with the class's waits between tries.
PromisePtr lookup(PurchaseLookup::Try attempt) {
    // The 6 waits add up to 1 + 1 + 2 + 3 + 3 + 3 = 13 seconds, so a purchase that needs both
    // lookups can spend 26 seconds waiting, besides the requests themselves.
    return PurchaseLookup::Run(std::move(attempt), VKConnectionJS::LookupWaits, "vkiap");
}

}  // namespace

VKConnectionJS::VKConnectionJS(JSApi& page, InappService& purchases, VKSocialService& social)
    : page_(page), purchases_(purchases), social_(social) {
    // The page keeps this callback, so it must not hold a bare this. The weak pointer fails to
    // lock once self_ is gone, and the destructor's null covers the case where another holder
    // still keeps the cell alive.
    const std::weak_ptr<VKConnectionJS*> self = self_;
    page_.expose("vk_update_purchases", [self](const ValueArray&) {
        if (const auto connection = self.lock();
            connection && *connection && (*connection)->listener_)
            (*connection)->listener_->on_purchases_updated();
        // The page gets an empty answer whether or not a listener was there to be told.
        return Value();
    });
}

// The ids and the key are required and raise a fault when missing; name and photo are optional.
std::shared_ptr<VKOwnProfile> VKConnectionJS::ReadProfile(const Value& answer) {
    const std::string call = "vk_query_profile";
    const Record& record = PageAnswerFields::Object(call, answer);
    auto profile = std::make_shared<VKOwnProfile>();
    profile->app_id = PageAnswerFields::RequiredText(call, record, "app_id");
    profile->user_id = PageAnswerFields::RequiredText(call, record, "user_id");
    const std::string key = PageAnswerFields::RequiredText(call, record, "auth_key");
    // With app_id "12", user_id "345" and auth_key "ab" the material is "12$345$ab".
    profile->auth_token = profile->app_id + "$" + profile->user_id + "$" + key;
    profile->name = PageAnswerFields::OptionalText(record, "name");
    profile->photo = PageAnswerFields::OptionalText(record, "photo");
    // A missing or malformed permissions record leaves the map empty, and an entry that is not a
    // boolean is skipped, so neither counts as granted.
    if (const Value* permissions = record.find("permissions");
        permissions && permissions->isRecord())
        for (const auto& [name, granted] : *permissions->asRecord())
            if (granted.isBool())
                profile->permissions[name] = granted.asBool();
    return profile;
}

PromisePtr VKConnectionJS::query_profile() {
    const std::weak_ptr<VKConnectionJS*> self = self_;
    return page_.invokeAsync("vk_query_profile")->then([self](const Value& answer) {
        auto profile = ReadProfile(answer);
        // If the connection has gone, only the storing is skipped; the caller still gets the
        // profile.
        if (const auto connection = self.lock(); connection && *connection)
            (*connection)->auth_ = profile->auth_token;
        return Value(profile);
    });
}

PromisePtr VKConnectionJS::login() {
    return Promise::Reject(Value::error(kestrel::Error("does not have login")));
}

PromisePtr VKConnectionJS::invite_friends(const ValueArray&) {
    // The page's answer is not awaited, so true means that the dialog was asked for, not that
    // anyone was invited.
    page_.invoke("vk_invite_friends");
    return Promise::Resolve(Value(true));
}

PromisePtr VKConnectionJS::query_friends() {
    return page_.invokeAsync("vk_query_friends")->then([](const Value& answer) {
        // Only the list itself is checked; its entries pass through as the page sent them.
        if (!answer.isArray())
            throw PageAnswerFields::Fault("vk_query_friends",
                                    "the answer is " + answer.typeName() + ", not a list");
        return answer;
    });
}

PromisePtr VKConnectionJS::request_permission(const std::string& name) {
    return page_.invokeAsync("vk_request_permission", ValueArray{Value(name)});
}

Value VKConnectionJS::ReadProducts(const Value& answer) {
    const std::string call = "vk_query_products";
    if (!answer.isArray())
        throw PageAnswerFields::Fault(call, "the answer is " + answer.typeName() + ", not a list");
    ValueArray products;
    products.reserve(answer.asArray()->size());
    size_t index = 0;
    for (const Value& entry : *answer.asArray()) {
        // The position counts from zero, so a fault in the first product names "[0] ".
        const std::string where = "[" + std::to_string(index++) + "] ";
        // One bad entry, or one without an id, fails the whole list instead of being left out.
        if (!entry.isRecord())
            throw PageAnswerFields::Fault(call, where + "is " + entry.typeName() + ", not an object");
        const Record& record = *entry.asRecord();
        auto product =
            std::make_shared<InappProduct>(PageAnswerFields::RequiredText(call, record, "id", where));
        product->withPrice(PageAnswerFields::OptionalNumber(record, "pay_amount"),
                           PageAnswerFields::OptionalNumber(record, "price_votes"), "голосов",
                           PageAnswerFields::OptionalText(record, "price_string"));
        products.emplace_back(product);
    }
    return Value(std::move(products));
}

// The requested ids are not used: the result holds every product the page lists.
PromisePtr VKConnectionJS::queryProducts(const std::vector<std::string>&) {
    return page_.invokeAsync("vk_query_products")->then([](const Value& answer) {
        return ReadProducts(answer);
    });
}

PromisePtr VKConnectionJS::fetchPurchases() {
    return purchases_.vk_get_purchases(auth_);
}

PromisePtr VKConnectionJS::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    // Marked before the request goes out, so that a lookup by product running meanwhile already
    // passes over this purchase.
    ledger_->started(purchase->id);
    return purchases_.vk_consume_purchase(auth_, purchase->id);
}

PromisePtr VKConnectionJS::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    // The handlers below capture the service, the ledger and a copy of the auth material instead
    // of this. The purchase can therefore finish after the connection is destroyed, and a profile
    // query made meanwhile does not change the material it uses.
    InappService* service = &purchases_;
    const std::optional<std::string> auth = auth_;
    const std::string productId = product->id;
    const bool testOrders = VKAppInfo::Instance() && VKAppInfo::Instance()->test_mode;
    const std::shared_ptr<ConsumptionLedger> ledger = ledger_;
    const PurchaseLookup::Try byProduct = [service, auth, productId, ledger]() {
        return service->vk_get_purchases(auth)->then([productId, ledger](const Value& list) {
            return PurchaseLookup::FirstUnconsumed(list, productId, ledger.get());
        });
    };
    return page_.invokeAsync("vk_purchase", ValueArray{Value(productId)})
        ->then([service, auth, testOrders, byProduct](const Value& order) {
            // An answer that is no text, or an empty one, gives no order id to look up; found then
            // stays null and the search goes straight to the product.
            const bool known = order.isString() && !order.asString().empty();
            PromisePtr found = Promise::Resolve(Value(nullptr));
            if (known) {
                const std::string orderId = order.asString();
                found = lookup([service, auth, orderId, testOrders]() {
                    return service->vk_get_purchase(auth, orderId, testOrders);
                });
            }
            // Only a result that is no purchase starts the lookup by product. A rejection of the
            // first lookup bypasses this handler and reaches the caller.
            return Value(found->then([byProduct](const Value& purchase) {
                return purchase.objectAs<InappPurchase>() ? purchase : Value(lookup(byProduct));
            }));
        })
        ->then([](const Value& purchase) {
            // Both lookups came back without a purchase although the page had completed its call,
            // so the caller gets an error and not a null.
            if (!purchase.objectAs<InappPurchase>())
                throw kestrel::Error("purchase complete but unable to resolve");
            return purchase;
        });
}

// Nothing is returned to the caller, so both outcomes end here in the log. A score of 1200 is sent
// as the record {"score": 1200}.
void VKConnectionJS::submit(const char* key, int64_t value) {
    social_.save(auth_, Record{{key, Value(value)}})
        ->then(
            [](const Value&) {
                kestrel::Log.trace("vksocial", "Submit successful");
                return Value();
            },
            [](const Value& reason) {
                kestrel::Log.warning("vksocial", "Submit failed: $(err)", Record{{"err", reason}});
                return Value();
            });
}

void VKConnectionJS::submit_score(int64_t score) {
    submit("score", score);
}

void VKConnectionJS::submit_level(int64_t level) {
    submit("level", level);
}

// Mission 7 is sent as the list [7], but the answer is read as a record keyed by text, where "7"
// must be the boolean true. Any other shape resolves false; a failed save still rejects.
PromisePtr VKConnectionJS::submit_mission(int64_t mission) {
    return social_.save(auth_, Record{{"missions", ValueArray{Value(mission)}}})
        ->then([mission](const Value& answer) {
            if (!answer.isRecord())
                return Value(false);
            const Value* missions = answer.asRecord()->find("missions");
            if (!missions || !missions->isRecord())
                return Value(false);
            const Value* done = missions->asRecord()->find(std::to_string(mission));
            return Value(done && done->isBool() && done->asBool());
        });
}

PromisePtr VKConnectionJS::install_notifications(bool others, bool game_completed) {
    // The push settings go with the material of the last profile query.
    if (!auth_)
        return Promise::Reject(
            Value::error(kestrel::Error("install_notifications: no VK profile has been queried")));
    // The check above must stay ahead of this line, since dereferencing an empty optional is
    // undefined.
    return VKPush::Instance().configure_push(*auth_, others, game_completed);
}

// The post id is captured by value because the handlers run after this method has returned. The
// caller learns nothing of the outcome, which goes only to the log.
void VKConnectionJS::sharePost(const std::string& postId) {
    page_.invokeAsync("vk_make_post", ValueArray{Value(postId)})
        ->then(
            [postId](const Value&) {
                kestrel::Log.trace("vksocial", "Post $(post_id) successful",
                                   Record{{"post_id", postId}});
                return Value();
            },
            [postId](const Value& reason) {
                kestrel::Log.warning("vksocial", "Post $(post_id) failed: $(err)",
                                     Record{{"post_id", postId}, {"err", reason}});
                return Value();
            });
}

PromisePtr VKConnectionJS::hasPromoGift(int64_t promo) {
    return page_.invokeAsync("vk_get_promo_gift", ValueArray{Value(promo)});
}

PromisePtr VKConnectionJS::usePromoGift(int64_t promo) {
    return page_.invokeAsync("vk_use_promo_gift", ValueArray{Value(promo)});
}

void VKConnectionJS::showInappNotAllowedPopup() {
    page_.invoke("vk_show_inapp_not_allowed_popup");
}

}  // namespace match3
