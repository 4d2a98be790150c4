// The open purchase of a product: confirmed first, else pending; consumed ones and the ones
// whose consumption this run started never.
#include <gtest/gtest.h>

#include <sstream>

#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/InappPurchase.h"
#include "match3/service/inapp/PurchaseLookup.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::ValueArray;

// "id:product[:consumed][:pending]", blank-separated, in list order.
Value Purchases(const std::string& text) {
    // Each word needs at least an id and a product, because both fields are read without a check.
    // Empty text gives an empty list, not a null value, so the blank case still goes through the
    // list path.
    ValueArray list;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        std::vector<std::string> parts;
        std::istringstream fields(word);
        for (std::string part; std::getline(fields, part, ':');)
            parts.push_back(part);
        auto purchase = std::make_shared<InappPurchase>(parts[0], parts[1]);
        // Words from the third on are flags, and any other than "consumed" marks the purchase
        // pending, so a new flag needs its own branch here.
        for (size_t i = 2; i < parts.size(); ++i)
            (parts[i] == "consumed" ? purchase->setConsumed(true) : purchase->setPending(true));
        list.emplace_back(purchase);
    }
    return Value(std::move(list));
}

// A null pick becomes "-", which lets the table state "nothing found" as plain text; "-" must
// therefore not be used as an id.
std::string IdOf(const Value& picked) {
    const auto purchase = picked.objectAs<InappPurchase>();
    return purchase ? purchase->id : "-";
}

// In the last row the ledger holds b, so PickOpen skips it and takes c, a confirmed purchase, over
// the earlier but pending a. FirstUnconsumed goes by list order without regard to pending, and
// gives a.
TEST(PurchasePickTest, ConfirmedBeforePendingNeverConsumedNorStarted) {
    const struct {
        const char* list;
        const char* ledger;
        const char* pick;
        const char* firstUnconsumed;
    } cases[] = {
        {"a:gems:pending b:gems", "", "b", "a"},
        {"a:gems:pending b:gems:pending", "", "a", "a"},
        {"a:gems:consumed b:gems:pending", "", "b", "b"},
        {"a:gems:consumed:pending b:gems:consumed", "", "-", "-"},
        {"a:coins b:gems:pending c:gems", "", "c", "b"},
        {"a:coins", "", "-", "-"},
        {"", "", "-", "-"},
        {"a:gems b:gems:pending", "a", "b", "b"},
        {"a:gems b:gems", "a b", "-", "-"},
        {"a:gems:pending b:gems c:gems", "b", "c", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / ledger " + c.ledger);
        ConsumptionLedger ledger;
        std::istringstream in(c.ledger);
        for (std::string id; in >> id;)
            ledger.started(id);
        const Value list = Purchases(c.list);
        EXPECT_EQ(IdOf(PurchaseLookup::PickOpen(list, "gems", &ledger)), c.pick);
        EXPECT_EQ(IdOf(PurchaseLookup::FirstUnconsumed(list, "gems", &ledger)), c.firstUnconsumed);
    }
    // A value that is no list gives no pick, and the ledger argument may be left out.
    EXPECT_EQ(IdOf(PurchaseLookup::PickOpen(Value("not a list"), "gems")), "-");
}

}  // namespace
}  // namespace match3
