#pragma once
// VK on the VK portal page, through the page bridge: the own profile and its auth material,
// friends, the invite dialog, permissions, the purchase provider (VK votes, verified by the
// game server's purchase service), the social progress record and the wall posts and
// promotion gifts of the page.
//
// Page answers are outside input: a field of the wrong type counts as missing, and an answer
// that is no object (or no list where a list is due) or lacks a field the call needs rejects
// naming the call and the field.

#include <memory>
#include <optional>
#include <string>

#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/Inapp.h"
#include "match3/service/vk/IVKConnection.h"

namespace match3 {

class InappService;
class JSApi;
class VKOwnProfile;
class VKSocialService;

class VKConnectionJS : public IVKConnection, public Inapp {
public:
    // The waits between the lookups of a purchase, in seconds.
    static constexpr double LookupWaits[] = {1, 1, 2, 3, 3, 3};

    // Registers the page callback "vk_update_purchases". All three outlive the connection.
    VKConnectionJS(JSApi& page, InappService& purchases, VKSocialService& social);
    ~VKConnectionJS() override { *self_ = nullptr; }

    // The readers of the page's answers, which raise the call's page fault.
    // "vk_query_profile": the own profile and its auth material.
    static std::shared_ptr<VKOwnProfile> ReadProfile(const kestrel::Value& answer);
    // "vk_query_products": the products of the list, in order.
    static kestrel::Value ReadProducts(const kestrel::Value& answer);

    kestrel::PromisePtr query_profile() override;
    // Rejects with "does not have login": the page logs in by itself.
    kestrel::PromisePtr login() override;
    kestrel::PromisePtr invite_friends(const kestrel::ValueArray& preselect) override;
    kestrel::PromisePtr query_friends() override;
    bool logout() override { return false; }
    void set_listener(IVKListener* listener) override { listener_ = listener; }
    kestrel::PromisePtr request_permission(const std::string& name) override;

    bool isAvailable() override { return true; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    // The page's order, looked up by order id and then by product (LookupWaits between
    // tries, 7 tries each); rejects with "purchase complete but unable to resolve".
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    // Purchase changes reach the scripts through the page callback instead.
    void installCallback(std::shared_ptr<InappCallback>) override {}
    std::string getRequiredNetwork() override { return "vk"; }
    std::string getPriceModel() override { return "vk"; }

    void submit_score(int64_t score);
    void submit_level(int64_t level);
    // Whether the server counts the mission as completed.
    kestrel::PromisePtr submit_mission(int64_t mission);
    // Not built here: rejects naming the push settings.
    kestrel::PromisePtr install_notifications(bool others, bool gameCompleted);
    void sharePost(const std::string& postId);
    // The page's answer: 1 when the gift is available (was used).
    kestrel::PromisePtr hasPromoGift(int64_t promo);
    kestrel::PromisePtr usePromoGift(int64_t promo);
    void showInappNotAllowedPopup();

    // The auth material of the last profile answer, none before the first.
    const std::optional<std::string>& authMaterial() const { return auth_; }

private:
    void submit(const char* key, int64_t value);

    JSApi& page_;
    InappService& purchases_;
    // The purchases whose consumption this run started: never the answer of a purchase.
    std::shared_ptr<ConsumptionLedger> ledger_ = std::make_shared<ConsumptionLedger>();
    VKSocialService& social_;
    IVKListener* listener_ = nullptr;
    std::optional<std::string> auth_;
    std::shared_ptr<VKConnectionJS*> self_ = std::make_shared<VKConnectionJS*>(this);
};

}  // namespace match3
