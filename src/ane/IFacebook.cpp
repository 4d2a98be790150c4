/*
 * Reads parsed JSON into login tokens and user profiles. A value that is not a record gives none;
 * any record gives a result, because the helpers turn a missing or wrongly typed key into empty
 * text, no names or false.
 */
#include "ane/IFacebook.h"

namespace kestrel {

namespace {

std::string FacebookText(const Record& object, const char* key) {
    const Value* value = object.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". After a trailing
// comma start equals the text's size, which find and substr both accept, so the last piece is
// empty.
std::vector<std::string> FacebookNames(const Record& object, const char* key) {
    std::vector<std::string> names;
    const std::string text = FacebookText(object, key);
    if (text.empty())
        return names;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        names.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

}  // namespace

std::optional<IFacebook::AccessToken> IFacebook::AccessToken::FromObject(const Value& object) {
    if (!object.isRecord())
        return std::nullopt;
    const Record& r = *object.asRecord();
    const Value* expired = r.find("expired");
    return AccessToken{FacebookText(r, "uid"), FacebookText(r, "token"),
                       expired && expired->isBool() && expired->asBool()};
}

std::optional<IFacebook::Profile> IFacebook::Profile::FromObject(const Value& object) {
    if (!object.isRecord())
        return std::nullopt;
    const Record& r = *object.asRecord();
    return Profile{FacebookText(r, "id"),
                   FacebookText(r, "first_name"),
                   FacebookText(r, "last_name"),
                   FacebookNames(r, "granted_permissions"),
                   FacebookNames(r, "declined_permissions"),
                   FacebookNames(r, "expired_permissions")};
}

}  // namespace kestrel
