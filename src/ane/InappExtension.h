#pragma once
// The "inapp" context over the call protocol. Every status code the base does not handle is
// logged first as "GOT STATUS <code>"; "purchases_update" with a purchase callback set is read
// as an answer object and handled. The level of any status still unhandled is written to the
// "unknown status dispatched" line as its length only: it carries purchase tokens, and the
// log is uploaded.
//
// Answers are outside input. Beyond the protocol's "<status>: <error>" (or "no description"),
// an answer that is no object, a list that is no list, or an entry without its texts (a price
// that is no 32-bit number) fails with "invalid answer: " and the place.

#include <string>
#include <string_view>
#include <vector>

#include "ane/IInApp.h"
#include "ane/utils/ExtensionBase.h"

namespace kestrel {

class InappExtension : public ExtensionBase, public IInApp {
public:
    static constexpr const char* ContextType = "inapp";
    static constexpr const char* PurchasesUpdate = "purchases_update";

    InappExtension();

    ANEFuturePtr initialize() override;
    void set_logger(IInApp::Logger logger) override {
        ExtensionBase::set_logger(std::move(logger));
    }
    bool is_connected() override;
    ANEFuturePtr connect() override;
    void setPurchaseCallback(PurchaseCallback callback) override;
    ANEFuturePtr queryProducts(const std::vector<std::string>& ids) override;
    ANEFuturePtr queryPurchases() override;
    ANEFuturePtr consumePurchase(const std::string& purchaseID) override;
    ANEFuturePtr purchase(const std::string& productID) override;

    // The readers of an answer object: a ValueArray of Product or of Purchase; raise
    // kestrel::Error with the failure text.
    static Value ReadProducts(const Value& answer);
    // ReadProducts of the answer's JSON text, as of its parse; the common shape is read
    // straight from the text.
    static Value ReadProductsText(std::string_view json);
    static Value ReadPurchases(const Value& answer);
    // The purchases of a "purchases_update" level; raises like ReadPurchases, and names a level
    // that is no JSON (without quoting it).
    static std::vector<Purchase> ReadPurchasesUpdate(const std::string& level);

protected:
    bool onSpecialStatus(const std::string& code, const std::string& level) override;

private:
    PurchaseCallback purchaseCallback_;
};

}  // namespace kestrel
