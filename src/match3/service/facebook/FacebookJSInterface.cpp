/*
 * Carries the player's Facebook requests to the page through JSApi and turns the answers into game
 * objects with FacebookPageAnswers. The profile query and both logins share profileCall, which
 * also tells the listener. The product and purchase queries and the consume call go through ask,
 * which makes a thrown error a rejection. Invitation, logout and purchase use the plain invoke and
 * work on what it returns directly.
 */
#include "match3/service/facebook/FacebookJSInterface.h"

#include "display/events/UIEvent.h"
#include "error/Error.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/facebook/FacebookPageAnswers.h"
#include "match3/service/inapp/InappCallback.h"
#include "match3/service/jsapi/JSApi.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

ValueArray Texts(const std::vector<std::string>& names) {
    ValueArray out;
    out.reserve(names.size());
    for (const std::string& name : names)
        out.emplace_back(name);
    return out;
}

}  // namespace

PromisePtr FacebookJSInterface::profileCall(const std::string& call, const ValueArray& args) {
    // The flag is shared with the callback, which tests it before reading listener_ through this;
    // a new use of a member in there belongs behind the same test.
    std::shared_ptr<bool> alive = alive_;
    return api_.invokeAsync(call, args)
        ->then(
            [this, alive, call](const Value& answer) {
                std::shared_ptr<FacebookOwnProfile> profile =
                    FacebookPageAnswers::Profile(answer, call);
                // The listener hears of the profile before the returned promise resolves with it,
                // since that promise settles from this callback's return value.
                if (*alive && listener_)
                    listener_->onProfileUpdated(profile);
                return Value(profile);
            },
            [call](const Value& reason) {
                // A page that answers these calls at once rejects with the answer itself, a
                // profile record holding the player's credential: only its kind goes on.
                if (reason.isRecord() || reason.isArray())
                    return Value(kestrel::Promise::Reject(
                        Value(call + " failed; the page's reason, a " +
                              (reason.isRecord() ? "record" : "list") + ", is not passed on")));
                // Returning a rejected promise keeps the chain failed; a plain value returned from
                // this handler would turn the failure into a success.
                return Value(kestrel::Promise::Reject(reason));
            });
}

PromisePtr FacebookJSInterface::queryProfile() {
    return profileCall("fb_query_auth", {});
}

PromisePtr FacebookJSInterface::login() {
    // A missing application is thrown and not given as a rejection, so callers have to expect an
    // exception as well as a failed promise.
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    if (!app)
        throw kestrel::Error("facebook login: the page passed no Facebook application (fb_app)");
    return loginWithPermissions(app->defaultLoginPermissions(), false);
}

PromisePtr FacebookJSInterface::loginWithPermissions(const std::vector<std::string>& permissions,
                                                     bool rerequest) {
    // The page gets its arguments by position: the permission names, the rerequest flag, then the
    // trusted-context flag as it stands at this moment.
    return profileCall("fb_login", {Value(Texts(permissions)), Value(rerequest),
                                    Value(kestrel::UIEvent::IsTrustedBrowserContext)});
}

PromisePtr FacebookJSInterface::inviteFriends(const std::vector<std::string>& preselect) {
    return Promise::Resolve(api_.invoke("fb_invite_friends", {Value(Texts(preselect))}));
}

bool FacebookJSInterface::logout() {
    const Value answer = api_.invoke("fb_logout");
    // Only a boolean true counts as a logout; null, 1 or the text "true" gives false.
    return answer.isBool() && answer.asBool();
}

PromisePtr FacebookJSInterface::queryFriends() {
    return api_.invokeAsync("fb_query_friends")->then([](const Value& answer) {
        ValueArray ids = Texts(FacebookPageAnswers::Ids(answer, "fb_query_friends"));
        return Value(std::move(ids));
    });
}

PromisePtr FacebookJSInterface::ask(const std::string& call, const ValueArray& args) {
    // invokeAsync may throw before there is a promise, and catching that gives callers one failure
    // path. An exception saying "no page" under fb_fetch_products becomes a rejection with
    // "fb_fetch_products: no page", while a rejection of the promise itself passes through without
    // the prefix.
    try {
        return api_.invokeAsync(call, args);
    } catch (const std::exception& e) {
        return Promise::Reject(Value::error(kestrel::Error(call + ": " + e.what())));
    }
}

// The parameter has no name because the page is asked without arguments: the result is the page's
// own list, whatever the caller passed.
PromisePtr FacebookJSInterface::queryProducts(const std::vector<std::string>&) {
    const std::string call = "fb_fetch_products";
    return ask(call)->then([call](const Value& answer) {
        ValueArray products;
        for (InappProduct::Ptr& product : FacebookPageAnswers::Products(answer, call))
            products.emplace_back(std::move(product));
        return Value(std::move(products));
    });
}

PromisePtr FacebookJSInterface::fetchPurchases() {
    const std::string call = "fb_fetch_purchases";
    return ask(call)->then([call](const Value& answer) {
        ValueArray purchases;
        for (InappPurchase::Ptr& purchase : FacebookPageAnswers::Purchases(answer, call))
            purchases.emplace_back(std::move(purchase));
        return Value(std::move(purchases));
    });
}

PromisePtr FacebookJSInterface::consumePurchase(const InappPurchase::Ptr& purchase) {
    if (!purchase)
        return Promise::Reject(Value::error(kestrel::Error("consumePurchase: no purchase")));
    // Just the purchase's id goes to the page, and its answer is handed on undecoded.
    return ask("fb_consume_purchase", {Value(purchase->id)});
}

PromisePtr FacebookJSInterface::purchase(const InappProduct::Ptr& product) {
    if (!product)
        return Promise::Reject(Value::error(kestrel::Error("product not found")));
    const std::string call = "fb_purchase";
    // Does the same conversion of exceptions as ask, but through invoke, because the next step has
    // to see whether the page itself answered with a promise.
    Value answer;
    try {
        answer = api_.invoke(
            call, {Value(product->id), Value(kestrel::UIEvent::IsTrustedBrowserContext)});
    } catch (const std::exception& e) {
        return Promise::Reject(Value::error(kestrel::Error(call + ": " + e.what())));
    }
    // A promise is the sign that the page has begun the purchase; an answer of another kind is
    // rejected here without being decoded.
    const PromisePtr pending = answer.objectAs<Promise>();
    if (!pending)
        return Promise::Reject(Value::error(kestrel::Error("failed to initiate purchase")));
    // With no failure handler given, a rejection from the page reaches the caller as it is; only a
    // fulfilled answer is decoded into a purchase.
    return pending->then(
        [call](const Value& record) { return Value(FacebookPageAnswers::Purchase(record, call)); });
}

}  // namespace match3
