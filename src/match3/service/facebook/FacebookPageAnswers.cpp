/*
 * Turns the page's loosely typed answers into profiles, id lists, products and purchases. A reader
 * first settles the kind of the whole answer, then reads its fields: Text and Number fall back to
 * an empty text or zero, while RequiredText raises. The call's name is passed down and extended
 * with the entry's index, so an error tells where the answer broke. Lists are all or nothing: one
 * bad entry raises, and the entries already read are discarded.
 */
#include "match3/service/facebook/FacebookPageAnswers.h"

#include "error/Error.h"
#include "match3/service/facebook/FacebookOwnProfile.h"

namespace match3 {

using kestrel::Value;

namespace {

// Nothing is converted: a price sent as the text "199" reads as 0.
double Number(const kestrel::Record& record, const char* key) {
    const Value* v = record.find(key);
    return v && v->isNumber() ? v->asNumber() : 0;
}

// With where "x: entry 2" and key "id" the error reads: x: entry 2 has no text "id". An empty text
// is present and passes.
std::string RequiredText(const kestrel::Record& record, const char* key, const std::string& where) {
    const Value* v = record.find(key);
    if (!v || !v->isString())
        throw kestrel::Error(where + " has no text \"" + key + "\"");
    return v->asString();
}

// The list of an answer that may be absent; another kind is refused.
const kestrel::ValueArray* List(const Value& answer, const std::string& call) {
    // Null stands for an absent answer, which the callers turn into an empty result just like an
    // empty list.
    if (answer.isNullish())
        return nullptr;
    if (!answer.isArray())
        throw kestrel::Error(call + ": the answer is no list");
    // The pointer does not own the list, so the answer must outlive its use.
    return answer.asArray().get();
}

// The caller must have checked that the value is a record; Purchase and Purchases both do so
// before calling.
InappPurchase::Ptr ReadPurchase(const Value& record, const std::string& where) {
    const kestrel::Record& r = *record.asRecord();
    auto purchase = std::make_shared<InappPurchase>(RequiredText(r, "id", where),
                                                    RequiredText(r, "product_id", where));
    const Value* consumed = r.find("consumed");
    // Only a Boolean true marks the purchase consumed; a number 1 or the text "true" leaves it
    // unconsumed.
    purchase->setConsumed(consumed && consumed->isBool() && consumed->asBool());
    return purchase;
}

}  // namespace

std::vector<InappProduct::Ptr> FacebookPageAnswers::Products(const Value& answer,
                                                             const std::string& call) {
    std::vector<InappProduct::Ptr> products;
    const kestrel::ValueArray* list = List(answer, call);
    if (!list)
        return products;
    products.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        // Built before the checks so that each error of this entry can use it; entries count from
        // 0.
        const std::string where = call + ": entry " + std::to_string(i);
        if (!(*list)[i].isRecord())
            throw kestrel::Error(where + " is no object");
        const kestrel::Record& r = *(*list)[i].asRecord();
        auto product = std::make_shared<InappProduct>(RequiredText(r, "product_id", where));
        // Price fields are optional: a product without them stays in the list with zero amounts
        // and empty texts.
        product->withPrice(Number(r, "price_usd_cents"), Number(r, "price_value"),
                           Text(r, "price_currency"), Text(r, "price_string"));
        products.push_back(std::move(product));
    }
    return products;
}

InappPurchase::Ptr FacebookPageAnswers::Purchase(const Value& answer, const std::string& call) {
    if (!answer.isRecord())
        throw kestrel::Error(call + ": the answer is no object");
    // The words "the answer" take the place an entry's index has in list errors.
    return ReadPurchase(answer, call + ": the answer");
}

std::vector<InappPurchase::Ptr> FacebookPageAnswers::Purchases(const Value& answer,
                                                               const std::string& call) {
    std::vector<InappPurchase::Ptr> purchases;
    const kestrel::ValueArray* list = List(answer, call);
    if (!list)
        return purchases;
    purchases.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = call + ": entry " + std::to_string(i);
        if (!(*list)[i].isRecord())
            throw kestrel::Error(where + " is no object");
        purchases.push_back(ReadPurchase((*list)[i], where));
    }
    return purchases;
}

std::string FacebookPageAnswers::Text(const kestrel::Record& record, const char* key) {
    const Value* v = record.find(key);
    return v && v->isString() ? v->asString() : std::string();
}

std::shared_ptr<FacebookOwnProfile> FacebookPageAnswers::Profile(const Value& answer,
                                                                 const std::string& call) {
    // Null is a valid outcome here, so callers must test the profile before using it.
    if (answer.isNullish())
        return nullptr;
    if (!answer.isRecord())
        throw kestrel::Error(call + ": the answer is no object");
    const kestrel::Record& record = *answer.asRecord();
    auto profile = std::make_shared<FacebookOwnProfile>(
        Text(record, "uid"), Text(record, "access_token"), Text(record, "name"));
    const Value* permissions = record.find("permissions");
    // Permissions of another kind are skipped, leaving the map empty, so each name then reads as
    // NotGranted. A status that is no text is passed to Get as "", which also gives NotGranted; an
    // unknown text raises there and the whole profile is refused.
    if (permissions && permissions->isRecord())
        for (const auto& [name, status] : *permissions->asRecord())
            profile->permissions.set(
                name, FacebookPermissionStatus::Get(status.isString() ? status.asString() : ""));
    return profile;
}

std::vector<std::string> FacebookPageAnswers::Ids(const Value& answer, const std::string& call) {
    std::vector<std::string> ids;
    if (answer.isNullish())
        return ids;
    if (!answer.isArray())
        throw kestrel::Error(call + ": the answer is no list");
    const kestrel::ValueArray& list = *answer.asArray();
    ids.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Ids are not converted either: the list ["12", 34] raises at entry 1.
        if (!list[i].isString())
            throw kestrel::Error(call + ": entry " + std::to_string(i) + " is no text");
        ids.push_back(list[i].asString());
    }
    return ids;
}

}  // namespace match3
