/*
 * Checks the type of a value from a page's answer before using it, so a malformed answer ends in
 * an error naming the call or in a default.
 */
#include "match3/service/jsapi/PageAnswerFields.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;

kestrel::Error PageAnswerFields::Fault(const std::string& call, const std::string& what) {
    return kestrel::Error(call + ": " + what);
}

// Throws for a list or plain text; the record returned belongs to the answer, so keep the answer
// while using it.
const Record& PageAnswerFields::Object(const std::string& call, const Value& answer) {
    if (!answer.isRecord())
        throw Fault(call, "the answer is " + answer.typeName() + ", not an object");
    return *answer.asRecord();
}

std::string PageAnswerFields::RequiredText(const std::string& call, const Record& record, const char* key,
                                     const std::string& where) {
    const Value* value = record.find(key);
    // With where "user." and key "id" the message ends in: user."id" is missing.
    if (!value || !value->isString())
        throw Fault(call, where + "\"" + key + "\" is missing");
    return value->asString();
}

std::string PageAnswerFields::OptionalText(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

double PageAnswerFields::OptionalNumber(const Record& record, const char* key) {
    const Value* value = record.find(key);
    // A present 0 and an absent field look the same to the caller.
    return value && value->isNumber() ? value->asNumber() : 0;
}

}  // namespace match3
