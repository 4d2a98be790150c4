#pragma once
// The client of the game server's purchase service "IAP:0.0.1" for the networks whose
// purchases the server verifies (VK, OK, MY). Every call carries the network's auth material
// (null before the network's first profile answer), opens its own batch and submits it.
//
// Answers are outside input: a field of the wrong type counts as missing; an answer that is
// no object, a missing "purchases" list or a purchase without its ids rejects with an error
// naming the call and the field.

#include <optional>
#include <string>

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

    // The readers of the answers, for the client and its tests: the value the call resolves
    // with, or the error it rejects with raised.
    static kestrel::Value ReadPurchaseAnswer(const std::string& method,
                                             const kestrel::Value& answer);
    static kestrel::Value ReadPurchasesAnswer(const std::string& method,
                                              const kestrel::Value& answer);

private:
    kestrel::PromisePtr call(const std::string& method, kestrel::Record args);
    kestrel::PromisePtr getPurchases(const std::string& method, const char* tokenKey,
                                     const Auth& auth);
    kestrel::PromisePtr consume(const std::string& method, const char* tokenKey, const Auth& auth,
                                const std::string& purchaseId);

    Settings settings_;
};

}  // namespace match3
