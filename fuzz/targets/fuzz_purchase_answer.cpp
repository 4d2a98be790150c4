// An answer of the purchase service, as JSON text, read by its readers: a VK order's purchase,
// a network's purchase list (the OK one and the GameDistribution one) and the Google Play
// verification merged with a store list. Each either raises a kestrel::Error naming the call
// ("invalid vk_get_purchase answer", "invalid ok_get_purchases answer", ...) or gives a result
// of its kind: one purchase or null; a list of purchases, as many as the answer's "purchases"
// (none without them); the verified list followed by one pending purchase for each store
// purchase it does not name. Every purchase has the ids the answer gave as texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Value.h"
#include "error/Error.h"
#include "match3/service/inapp/InappPurchase.h"
#include "match3/service/inapp/InappService.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using kestrel::fuzz::fault;
using match3::InappPurchase;
using match3::InappService;

namespace {

// Runs one reader: true with its result, false after a clean refusal naming the call.
template <class Read>
bool readOrRefuse(Read read, Value& result, const std::string& prefix) {
    try {
        result = read();
        return true;
    } catch (const Error& e) {
        if (e.message().rfind(prefix, 0) != 0)
            fault("a refusal that does not name the call", e.message());
        return false;
    }
}

void checkPurchase(const Value& entry) {
    const auto purchase = entry.objectAs<InappPurchase>();
    if (!purchase)
        fault("a purchase that is no purchase object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    Value one;
    if (readOrRefuse([&] { return InappService::ReadPurchaseAnswer("vk_get_purchase", answer); },
                     one, "invalid vk_get_purchase answer") &&
        !one.isNull())
        checkPurchase(one);
    for (const char* call : {"ok_get_purchases", "gd_get_purchases"}) {
        Value list;
        if (!readOrRefuse([&] { return InappService::ReadPurchasesAnswer(call, answer); }, list,
                          std::string("invalid ") + call + " answer"))
            continue;
        if (!list.isArray())
            fault("a purchase list that is no list");
        const Value* given = answer.asRecord()->find("purchases");
        const size_t expected = given && given->isArray() ? given->asArray()->size() : 0;
        if (expected != list.asArray()->size())
            fault("a purchase list of another length than the answer's");
        for (const Value& entry : *list.asArray())
            checkPurchase(entry);
    }
    // Two store purchases, one of them perhaps named by the answer.
    const std::vector<InappService::StorePurchase> store = {{"a", "p1"}, {"b", "store-only"}};
    Value verified;
    if (readOrRefuse([&] { return InappService::ReadVerifiedPurchases(answer, store); }, verified,
                     "invalid gp_get_purchases answer")) {
        const Value listed = InappService::ReadPurchasesAnswer("gp_get_purchases", answer);
        size_t unnamed = 0;
        for (const auto& bought : store) {
            bool named = false;
            for (const Value& entry : *listed.asArray())
                named = named || entry.objectAs<InappPurchase>()->id == bought.purchaseID;
            unnamed += named ? 0 : 1;
        }
        const ValueArray& merged = *verified.asArray();
        if (merged.size() != listed.asArray()->size() + unnamed)
            fault("a verified list of another length than the answer's and the unnamed ones");
        for (size_t i = listed.asArray()->size(); i < merged.size(); ++i)
            if (!merged[i].objectAs<InappPurchase>()->pending)
                fault("a store purchase the answer does not name that is not pending");
    }
    return 0;
}
