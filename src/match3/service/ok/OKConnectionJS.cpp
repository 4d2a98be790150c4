/*
 * Turns calls over the page bridge into promises of profiles, friends and products, and runs the
 * purchase flow on top of them. A resolved profile query stores the auth material in the
 * connection; push settings need it, and the purchase requests pass it along, unset if no query
 * has resolved yet. A purchase opens the page's dialog and then polls the purchase list, with the
 * shared ledger ruling out purchases already being consumed. Callbacks that use the connection's
 * own state reach it through a weak handle on self_, which the destructor nulls.
 */
#include "match3/service/ok/OKConnectionJS.h"

#include <functional>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/PurchaseLookup.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/PageAnswerFields.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/push/PushSettings.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

OKConnectionJS::OKConnectionJS(JSApi& page, InappService& purchases)
    : page_(page), purchases_(purchases) {
    // The callback holds only a weak handle, so the bridge neither keeps the connection alive nor
    // reaches it after destruction. A notice that comes while no listener is set is dropped.
    const std::weak_ptr<OKConnectionJS*> self = self_;
    page_.expose("ok_update_purchases", [self](const ValueArray&) {
        if (const auto connection = self.lock();
            connection && *connection && (*connection)->listener_)
            (*connection)->listener_->on_purchases_updated();
        return Value();
    });
}

// Nulling the pointer, and not just releasing it, covers a callback that has already locked self_:
// it then finds null instead of a destroyed connection.
OKConnectionJS::~OKConnectionJS() {
    *self_ = nullptr;
}

PromisePtr OKConnectionJS::login() {
    return Promise::Reject(Value::error(kestrel::Error("login not implemented on this platform")));
}

std::shared_ptr<OKOwnProfile> OKConnectionJS::ReadProfile(const Value& answer) {
    const std::string call = "ok_query_profile";
    const Record& record = PageAnswerFields::Object(call, answer);
    // The app id is the first part of the auth material, so without the settings the answer cannot
    // be used and the call fails.
    const OKAppInfo* app = OKAppInfo::Instance();
    if (!app)
        throw PageAnswerFields::Fault(call, "the OK application settings are not initialised");
    auto profile = std::make_shared<OKOwnProfile>();
    profile->user_id = PageAnswerFields::RequiredText(call, record, "user_id");
    const std::string session = PageAnswerFields::RequiredText(call, record, "session_key");
    const std::string signature = PageAnswerFields::RequiredText(call, record, "auth_sig");
    // With app id 12, user id 34, session "s" and signature "g" this gives "12$34$s$g".
    profile->auth_token = app->app_id + "$" + profile->user_id + "$" + session + "$" + signature;
    profile->name = PageAnswerFields::OptionalText(record, "name");
    profile->photo = PageAnswerFields::OptionalText(record, "photo");
    return profile;
}

PromisePtr OKConnectionJS::query_profile() {
    const std::weak_ptr<OKConnectionJS*> self = self_;
    return page_.invokeAsync("ok_query_profile")->then([self](const Value& answer) {
        // Reading comes first: a bad answer throws here, which rejects the query and leaves the
        // material of an earlier one in place. If the connection is gone by now, the caller still
        // gets the profile.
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
        // For the last piece comma is npos, and npos - start is at least the rest of the text, so
        // substr takes all that is left. "7,9" gives "7" from start 0 and comma 1, then "9" from
        // start 2 with no further comma.
        ids.emplace_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return Value(std::move(ids));
}

// The preselection is not used: the page call goes out without arguments.
PromisePtr OKConnectionJS::invite_friends(const ValueArray&) {
    return page_.invokeAsync("ok_invite_friends")->then([](const Value& answer) {
        return ReadInvited(answer);
    });
}

PromisePtr OKConnectionJS::query_friends() {
    return page_.invokeAsync("ok_query_friends")->then([](const Value& answer) {
        // Only the outer list is checked; its entries go to the caller as the page sent them.
        if (!answer.isArray())
            throw PageAnswerFields::Fault("ok_query_friends",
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

// Returns nothing to wait for: both outcomes end in a log line. The handlers capture just the post
// id, so they do not depend on the connection's lifetime.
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

// One entry that is no object or has no id throws and so fails the whole list, while missing
// prices or offer ids do not.
Value OKConnectionJS::ReadProducts(const Value& answer) {
    const std::string call = "ok_query_products";
    if (!answer.isArray())
        throw PageAnswerFields::Fault(call, "the answer is " + answer.typeName() + ", not a list");
    ValueArray products;
    products.reserve(answer.asArray()->size());
    size_t index = 0;
    for (const Value& entry : *answer.asArray()) {
        // The position goes into the fault text, so a bad third entry is reported with "[2] ".
        const std::string where = "[" + std::to_string(index++) + "] ";
        if (!entry.isRecord())
            throw PageAnswerFields::Fault(call, where + "is " + entry.typeName() + ", not an object");
        const Record& record = *entry.asRecord();
        auto product =
            std::make_shared<InappProduct>(PageAnswerFields::RequiredText(call, record, "id", where));
        product->withPrice(PageAnswerFields::OptionalNumber(record, "pay_amount"),
                           PageAnswerFields::OptionalNumber(record, "price_oks"), "ОК",
                           PageAnswerFields::OptionalText(record, "price_string"));
        // An empty offer id counts as none and leaves the product's offer_id untouched, which is
        // the value purchase later sends to the page.
        if (std::string offer = PageAnswerFields::OptionalText(record, "offer_id"); !offer.empty())
            product->withOfferID(std::move(offer));
        products.emplace_back(product);
    }
    return Value(std::move(products));
}

// The requested ids are not used: the answer holds every product the page lists, and picking among
// them is left to the caller.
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
    // Noted before the request goes out, so that a purchase lookup running at the same time
    // already passes over this one.
    ledger_->started(purchase->id);
    return purchases_.ok_consume_purchase(auth_, purchase->id);
}

PromisePtr OKConnectionJS::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("purchase: no product")));
    // The later steps capture the service and copies instead of the connection, so a lookup can
    // finish after the connection is gone, as long as the service lives. They use the auth
    // material held when the purchase began; a later profile query does not change it.
    InappService* service = &purchases_;
    const std::optional<std::string> auth = auth_;
    const std::string productId = product->id;
    const std::shared_ptr<ConsumptionLedger> ledger = ledger_;
    return page_.invokeAsync("ok_purchase", ValueArray{Value(product->offer_id)})
        ->then([service, auth, productId, ledger](const Value&) {
            // Each try requests the list anew, as the bought item may not be in it yet right after
            // the dialog closes.
            const PurchaseLookup::Try byProduct = [service, auth, productId, ledger]() {
                return service->ok_get_purchases(auth)->then(
                    [productId, ledger](const Value& list) {
                        return PurchaseLookup::FirstUnconsumed(list, productId, ledger.get());
                    });
            };
            // The waits of 1, 1, 2, 3, 3 and 3 seconds put 13 seconds of waiting, plus the time of
            // the requests, between the first try and the seventh.
            return Value(PurchaseLookup::Run(byProduct, OKConnectionJS::LookupWaits, "okiap")
                             ->then([](const Value& found) {
                                 // A lookup can also resolve without a purchase, which is turned
                                 // into a rejection here so that callers never take it for
                                 // success.
                                 if (!found.objectAs<InappPurchase>())
                                     throw kestrel::Error("resolve_failed");
                                 return found;
                             }));
        });
}

}  // namespace match3
