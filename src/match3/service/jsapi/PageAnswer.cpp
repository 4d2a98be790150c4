/*
 * Reads fields out of a page's answer: a bad required field throws an error that starts with the
 * call's name, a bad optional one falls back to empty text or 0.
 */
#include "match3/service/jsapi/PageAnswer.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;

kestrel::Error PageAnswer::Fault(const std::string& call, const std::string& what) {
    return kestrel::Error(call + ": " + what);
}

// The reference points into the answer's own record, so the answer must outlive it.
const Record& PageAnswer::Object(const std::string& call, const Value& answer) {
    if (!answer.isRecord())
        throw Fault(call, "the answer is " + answer.typeName() + ", not an object");
    return *answer.asRecord();
}

std::string PageAnswer::RequiredText(const std::string& call, const Record& record, const char* key,
                                     const std::string& where) {
    const Value* value = record.find(key);
    // A field of another type counts as missing too.
    if (!value || !value->isString())
        throw Fault(call, where + "\"" + key + "\" is missing");
    return value->asString();
}

std::string PageAnswer::OptionalText(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

// Nothing is converted: the text "12" reads as 0, like an absent field.
double PageAnswer::OptionalNumber(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value && value->isNumber() ? value->asNumber() : 0;
}

}  // namespace match3
