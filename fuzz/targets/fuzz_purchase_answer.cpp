// An answer of the purchase service, as JSON text, read by both of its readers: a VK order's
// purchase and a network's purchase list. Each either raises a kestrel::Error naming the call
// ("invalid vk_get_purchase answer", "invalid ok_get_purchases answer") or gives a result of
// its kind: one purchase or null; a list of purchases, as many as the answer's "purchases".
// Every purchase has the ids the answer gave as texts.
#include <cstddef>
#include <cstdint>
#include <string>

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
    Value list;
    if (readOrRefuse([&] { return InappService::ReadPurchasesAnswer("ok_get_purchases", answer); },
                     list, "invalid ok_get_purchases answer")) {
        if (!list.isArray())
            fault("a purchase list that is no list");
        const Value* given = answer.asRecord()->find("purchases");
        if (given->asArray()->size() != list.asArray()->size())
            fault("a purchase list of another length than the answer's");
        for (const Value& entry : *list.asArray())
            checkPurchase(entry);
    }
    return 0;
}
