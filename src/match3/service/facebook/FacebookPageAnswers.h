#pragma once
// Readers of the page's Facebook answers. The page is outside input: a field of the wrong
// type counts as missing, and an answer of the wrong kind is refused naming the call.

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"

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
    // The text of the record's field; "" when it is absent or no text.
    static std::string Text(const kestrel::Record& record, const char* key);
};

}  // namespace match3
