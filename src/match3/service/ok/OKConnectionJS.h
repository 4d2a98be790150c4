#pragma once
// OK on the OK portal page, through the page bridge: the own profile and its auth material,
// friends, the invitation dialog, wall posts, and the purchase provider (OK's currency,
// verified by the game server's purchase service).
//
// Page answers are outside input: a field of the wrong type counts as missing, and an answer
// that is no object (or no list where a list is due) or lacks a field the call needs rejects
// naming the call and the field.

#include <memory>
#include <optional>
#include <string>

#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/Inapp.h"
#include "match3/service/ok/IOKConnection.h"

namespace match3 {

class InappService;
class JSApi;
class OKOwnProfile;

class OKConnectionJS : public Inapp, public IOKConnection {
public:
    // The waits between the tries of a purchase lookup, in seconds.
    static constexpr double LookupWaits[] = {1, 1, 2, 3, 3, 3};

    // Registers the page callback "ok_update_purchases". Both outlive the connection.
    OKConnectionJS(JSApi& page, InappService& purchases);
    ~OKConnectionJS() override;

    // Rejects with "login not implemented on this platform".
    kestrel::PromisePtr login() override;
    kestrel::PromisePtr query_profile() override;

    // The readers of the page's answers, which raise the call's page fault.
    // "ok_query_profile": the own profile and its auth material (OKAppInfo initialised).
    static std::shared_ptr<OKOwnProfile> ReadProfile(const kestrel::Value& answer);
    // "ok_invite_friends": the invited ids of the comma-separated text, null for no text.
    static kestrel::Value ReadInvited(const kestrel::Value& answer);
    // "ok_query_products": the products of the list, in order.
    static kestrel::Value ReadProducts(const kestrel::Value& answer);
    // The invited ids, or null when the page's answer is no text.
    kestrel::PromisePtr invite_friends(const kestrel::ValueArray& preselect) override;
    kestrel::PromisePtr query_friends() override;
    bool logout() override { return false; }
    void set_listener(IOKListener* listener) override { listener_ = listener; }

    // Not built here: rejects naming the push settings.
    kestrel::PromisePtr install_notifications(bool others, bool gameCompleted);
    void sharePost(const std::string& postId);

    bool isAvailable() override { return true; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    // Opens the page's dialog with the offer id, then polls the purchases (LookupWaits, 7
    // tries) for an unconsumed one of the product; rejects with "resolve_failed".
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    void installCallback(std::shared_ptr<InappCallback>) override {}
    std::string getRequiredNetwork() override { return "ok"; }
    std::string getPriceModel() override { return "ok"; }

    const std::optional<std::string>& authMaterial() const { return auth_; }

private:
    JSApi& page_;
    InappService& purchases_;
    // The purchases whose consumption this run started: never the answer of a purchase.
    std::shared_ptr<ConsumptionLedger> ledger_ = std::make_shared<ConsumptionLedger>();
    IOKListener* listener_ = nullptr;
    std::optional<std::string> auth_;
    std::shared_ptr<OKConnectionJS*> self_ = std::make_shared<OKConnectionJS*>(this);
};

}  // namespace match3
