#pragma once
// The purchases of a portal that keeps them itself (Yandex Games, GamePush), through named
// page calls: it lists the player's purchases, buys, consumes, and resumes a purchase that is
// still open instead of buying again. Page failures reject with the page's reason.
//
// Buying: the open purchase of the product (confirmed first, then pending; a failed listing
// counts as none) is the answer and no payment starts; else the page purchase; when that fails
// (warning "Inapp purchase failed: $(err)") a purchase the portal now lists open is the
// answer, else the page's reason.
//
// The ledger: a purchase whose consumption this run started is never handed out again. One
// the portal still lists is consumed again (trace "Consuming purchase $(token) $(pid) again")
// and listed as consumed. A purchase token is a credential: log lines carry only the first 8
// hexadecimal digits of its SHA-1.
//
// Page answers are outside input: a field of the wrong type counts as missing; a product
// without its id or a purchase without its token fails the call naming both.

#include <memory>
#include <string>
#include <vector>

#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/Inapp.h"

namespace match3 {

class JSApi;

class PortalStoreInapp : public Inapp {
public:
    // The page calls and the log sender of one portal.
    struct Calls {
        const char* products;
        const char* purchases;
        const char* purchase;
        const char* consume;
        const char* sender;
        // The consumption names the product after the token.
        bool consumeWithProduct = false;
        // Each listed purchase is logged (trace "Found purchase $(token) $(pid)").
        bool traceFound = false;
    };

    bool isAvailable() override { return true; }
    kestrel::PromisePtr fetchPurchases() override;
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    // Nothing is reported outside a purchase call.
    void installCallback(std::shared_ptr<InappCallback>) override {}

    // A list of {purchaseToken, productID} or one such record: InappPurchase objects with both
    // flags false; raises naming the call and the field.
    static kestrel::Value ReadPurchases(const std::string& call, const kestrel::Value& answer);
    static kestrel::Value ReadPurchase(const std::string& call, const kestrel::Value& answer);
    // The first 8 hexadecimal digits of the token's SHA-1: what log lines show of a token.
    static std::string TokenTag(const std::string& token);

    const ConsumptionLedger& ledger() const { return state_->ledger; }

protected:
    PortalStoreInapp(JSApi& page, Calls calls);
    // The page's catalogue, read by the portal's own reader.
    kestrel::PromisePtr queryCatalogue(kestrel::Value (*read)(const kestrel::Value& answer));

    // The records of the answer's list; raises naming the call when it is no list, and the
    // entry when one is no object.
    static std::vector<const kestrel::Record*> Entries(const std::string& call,
                                                       const kestrel::Value& answer);

private:
    struct State {
        JSApi* page;
        Calls calls;
        ConsumptionLedger ledger;
    };
    static kestrel::PromisePtr Fetch(const std::shared_ptr<State>& state);
    static kestrel::PromisePtr Consume(const std::shared_ptr<State>& state,
                                       const InappPurchase::Ptr& purchase);
    static kestrel::PromisePtr OpenPurchase(const std::shared_ptr<State>& state,
                                            const std::string& productId);

    std::shared_ptr<State> state_;
};

}  // namespace match3
