#pragma once
// Readers of the page's Facebook answers. The page is outside input: a field of the wrong
// type counts as missing, and an answer of the wrong kind is refused naming the call.

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/inapp/InappProduct.h"
#include "match3/service/inapp/InappPurchase.h"

namespace match3 {

class FacebookOwnProfile;

struct FacebookPageAnswers {
    // Null for a null or absent answer (the player is not logged in); otherwise an object
    // with "uid", "access_token", "name" (texts) and "permissions" (name to status text; a
    // status that is no text counts as missing, an unknown text is refused). Another kind
    // of answer raises "<call>: the answer is no object".
    static std::shared_ptr<FacebookOwnProfile> Profile(const kestrel::Value& answer,
                                                       const std::string& call);
    // The ids of a list of texts; null or absent is an empty list. Another kind of answer
    // raises "<call>: the answer is no list", an entry that is no text "<call>: entry <i>
    // is no text".
    static std::vector<std::string> Ids(const kestrel::Value& answer, const std::string& call);
    // The products of a list of objects, in the page's order; null or absent is an empty
    // list. Each needs the text "product_id" (its id and offer id); "price_usd_cents",
    // "price_value" (numbers) and "price_currency", "price_string" (texts) are 0 or empty
    // when absent or of another type. Another kind of answer raises "<call>: the answer is no
    // list", an entry that is no object "<call>: entry <i> is no object", an entry without
    // its id "<call>: entry <i> has no text \"product_id\"".
    static std::vector<InappProduct::Ptr> Products(const kestrel::Value& answer,
                                                   const std::string& call);
    // A purchase record: the texts "id" and "product_id" and the flag "consumed" (false when
    // absent or no Boolean). Anything but an object raises "<call>: the answer is no object",
    // a missing text "<call>: the answer has no text \"<field>\"".
    static InappPurchase::Ptr Purchase(const kestrel::Value& answer, const std::string& call);
    // The purchase records of a list, in the page's order; null or absent is an empty list.
    // Another kind of answer raises "<call>: the answer is no list"; an entry is read as a
    // record, its errors naming "<call>: entry <i>".
    static std::vector<InappPurchase::Ptr> Purchases(const kestrel::Value& answer,
                                                     const std::string& call);
    // The text of the record's field; "" when it is absent or no text.
    static std::string Text(const kestrel::Record& record, const char* key);
};

}  // namespace match3
