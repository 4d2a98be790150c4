/*
 * Covers both ends of a page call: Invoke sends it over the page bridge and turns a missing bridge
 * or a thrown exception into a rejection, and a PageAnswer gives typed access to the fields of the
 * reply. The constructor admits records only, which is why the accessors use record_ without
 * checking it.
 */
#include "match3/service/social/PageAnswer.h"

#include "error/Error.h"
#include "match3/service/jsapi/JSApi.h"

namespace match3 {

using kestrel::Value;

PageAnswer::PageAnswer(std::string call, const Value& answer) : call_(std::move(call)) {
    if (!answer.isRecord())
        throw kestrel::Error(call_ + ": the page gave no answer object");
    record_ = answer.asRecord();
}

std::optional<std::string> PageAnswer::maybeText(const std::string& field) const {
    const Value* v = record_->find(field);
    if (!v || !v->isString())
        return std::nullopt;
    return v->asString();
}

// An empty text counts as present and is returned; only a missing or non-text field raises.
std::string PageAnswer::text(const std::string& field) const {
    std::optional<std::string> t = maybeText(field);
    if (!t)
        throw kestrel::Error(call_ + ": the answer has no text \"" + field + "\"");
    return *t;
}

std::string PageAnswer::optionalText(const std::string& field) const {
    return maybeText(field).value_or(std::string());
}

double PageAnswer::number(const std::string& field) const {
    const Value* v = record_->find(field);
    if (!v || !v->isNumber())
        throw kestrel::Error(call_ + ": the answer has no number \"" + field + "\"");
    return v->asNumber();
}

// There is no conversion: a number 1 or a text "true" gives false.
bool PageAnswer::flag(const std::string& field) const {
    const Value* v = record_->find(field);
    return v && v->isBool() && v->asBool();
}

std::shared_ptr<kestrel::Record> PageAnswer::object(const std::string& field) const {
    const Value* v = record_->find(field);
    return v && v->isRecord() ? v->asRecord() : nullptr;
}

Value PageAnswer::raw(const std::string& field) const {
    const Value* v = record_->find(field);
    return v ? *v : Value(nullptr);
}

kestrel::PromisePtr PageAnswer::Invoke(const std::string& call, const kestrel::ValueArray& args) {
    JSApi* api = JSApi::Instance();
    if (!api)
        return kestrel::Promise::Reject(Value::error(kestrel::Error(call + ": no page bridge")));
    // This catches only what is thrown while the call is being made; a later rejection of the
    // returned promise passes through without the call's name added.
    try {
        return api->invokeAsync(call, args);
    } catch (const std::exception& e) {
        // A page that fails the call itself fails it as a rejection too.
        return kestrel::Promise::Reject(Value::error(kestrel::Error(call + ": " + e.what())));
    }
}

}  // namespace match3
