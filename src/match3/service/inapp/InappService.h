#pragma once
// The client of the game server's purchase service "IAP:0.0.1": it holds the purchases of
// the VK, OK, MY and GameDistribution pages and verifies the Google Play ones. Every call
// carries the network's auth material (null before the network's first profile answer),
// opens its own batch and submits it; nothing is retried here.
//
// Answers are outside input: a flag of the wrong type counts as missing; an answer that is no
// object, a "purchases" that is no list or a purchase without its ids rejects with an error
// naming the call and the field. A list answer without "purchases" is an empty list.

#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/inapp/InappPurchase.h"
#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class InappService {
public:
    static constexpr const char* Api = "IAP:0.0.1";
    // The application's package id, which the Google Play verification names.
    static constexpr const char* PackageId = "com.zandol.gemvale";

    // A purchase as the Google Play store reports it.
    struct StorePurchase {
        std::string productID;
        // The store's purchase token.
        std::string purchaseID;
    };

    struct Settings {
        // The game server's base address and "/api/iap".
        std::string url;
        // IAP_URL.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    explicit InappService(Settings settings) : settings_(std::move(settings)) {}
    InappService(const InappService&) = delete;
    InappService& operator=(const InappService&) = delete;

    // The process-wide client; until configured every call rejects naming the missing address.
    static InappService& Instance();
    void configure(Settings settings) { settings_ = std::move(settings); }
    const Settings& settings() const { return settings_; }

    using Auth = std::optional<std::string>;

    // The purchase of a VK order: an InappPurchase, or null when the server knows none.
    // testOrders asks for the VK application's test orders.
    kestrel::PromisePtr vk_get_purchase(const Auth& auth, const std::string& orderId,
                                        bool testOrders);
    // The account's purchases, a ValueArray of InappPurchase in the server's order.
    kestrel::PromisePtr vk_get_purchases(const Auth& auth);
    kestrel::PromisePtr ok_get_purchases(const Auth& auth);
    kestrel::PromisePtr my_get_purchases(const Auth& auth);
    // The server's answer, as received.
    kestrel::PromisePtr vk_consume_purchase(const Auth& auth, const std::string& purchaseId);
    kestrel::PromisePtr ok_consume_purchase(const Auth& auth, const std::string& purchaseId);
    kestrel::PromisePtr my_consume_purchase(const Auth& auth, const std::string& purchaseId);
    // GameDistribution: the auth material is the page's user_id$session_id$session_key.
    kestrel::PromisePtr gd_get_purchases(const Auth& auth);
    kestrel::PromisePtr gd_consume_purchase(const Auth& auth, const std::string& purchaseId);
    // The store's purchases as the service verified them: its records in answer order, then a
    // pending purchase for each store purchase it did not list, in store order. Never rejects:
    // when the call fails every store purchase comes back pending.
    kestrel::PromisePtr gp_get_purchases(const std::vector<StorePurchase>& purchases);

    // The readers of the answers, for the client and its tests: the value the call resolves
    // with, or the error it rejects with raised.
    static kestrel::Value ReadPurchaseAnswer(const std::string& method,
                                             const kestrel::Value& answer);
    static kestrel::Value ReadPurchasesAnswer(const std::string& method,
                                              const kestrel::Value& answer);
    // The gp_get_purchases answer merged with the store's list (linear: one id map); raises
    // like ReadPurchasesAnswer.
    static kestrel::Value ReadVerifiedPurchases(const kestrel::Value& answer,
                                                const std::vector<StorePurchase>& store);
    // Every store purchase as a pending purchase, in store order.
    static kestrel::Value PendingPurchases(const std::vector<StorePurchase>& store);

private:
    kestrel::PromisePtr call(const std::string& method, kestrel::Record args);
    kestrel::PromisePtr getPurchases(const std::string& method, const char* tokenKey,
                                     const Auth& auth);
    kestrel::PromisePtr consume(const std::string& method, const char* tokenKey, const Auth& auth,
                                const std::string& purchaseId);

    Settings settings_;
};

}  // namespace match3
