#pragma once
// The Facebook connection of the web build: the hosting page's Facebook calls through the
// page bridge. Every profile the page answers with (or none) is reported to the listener
// before the call resolves. It is also the page's purchase provider: the page's products,
// purchases and their consumption, read as outside input (FacebookPageAnswers).

#include <memory>

#include "match3/service/facebook/IFacebookConnection.h"
#include "match3/service/inapp/Inapp.h"

namespace match3 {

class JSApi;

class FacebookJSInterface : public IFacebookConnection, public Inapp {
public:
    explicit FacebookJSInterface(JSApi& api) : api_(api) {}
    ~FacebookJSInterface() override { *alive_ = false; }

    // "fb_query_auth", asynchronous.
    kestrel::PromisePtr queryProfile() override;
    // loginWithPermissions of the approved part of ["user_friends"]; raises when the page
    // passed no Facebook application settings.
    kestrel::PromisePtr login() override;
    // "fb_invite_friends" with the ids; the page's answer, or the promise it answered with.
    kestrel::PromisePtr inviteFriends(const std::vector<std::string>& preselect) override;
    // "fb_logout"; an answer that is no boolean counts as false.
    bool logout() override;
    // "fb_query_friends", asynchronous: a list of texts.
    kestrel::PromisePtr queryFriends() override;
    void listen(IFacebookListener* listener) override { listener_ = listener; }
    // "fb_login" with the names, the flag and whether the game handles a user gesture now.
    kestrel::PromisePtr loginWithPermissions(const std::vector<std::string>& permissions,
                                             bool rerequest) override;

    bool isAvailable() override { return true; }
    // "fb_fetch_products", asynchronous; the page gives every product, so the ids are not
    // passed on.
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    // "fb_fetch_purchases", asynchronous, in the page's order.
    kestrel::PromisePtr fetchPurchases() override;
    // "fb_consume_purchase" with the purchase's id; the page's answer.
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    // "fb_purchase" with the product's id and whether the game handles a user gesture now;
    // the page must answer with a promise of the purchase record. Rejects with "product not
    // found" without a product and "failed to initiate purchase" for any other answer.
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    // Kept for a notice of purchases made outside purchase(); the page sends none.
    void installCallback(std::shared_ptr<InappCallback> callback) override {
        callback_ = std::move(callback);
    }
    std::string getRequiredNetwork() override { return "facebook"; }
    std::string getPriceModel() override { return "other"; }

private:
    // The asynchronous page call; a call the page fails at once rejects naming it.
    kestrel::PromisePtr ask(const std::string& call, const kestrel::ValueArray& args = {});
    kestrel::PromisePtr profileCall(const std::string& call, const kestrel::ValueArray& args);

    JSApi& api_;
    IFacebookListener* listener_ = nullptr;
    std::shared_ptr<InappCallback> callback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
