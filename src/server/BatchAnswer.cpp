/*
 * Turns the raw answer text into a BatchAnswer in one pass of checks, from the whole to the parts:
 * JSON syntax, object, session id, batch error, type of "responses", then each entry. The first
 * batch-level check that fails returns through refused, so no entries are reported with it. Faults
 * inside a single entry skip that entry and leave the rest of the batch standing.
 */
#include "server/BatchAnswer.h"

#include <cmath>
#include <exception>

#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

// Decides whether an "error" member counts as an error. Numbers, records and arrays count whatever
// they hold, so an error of 0 still refuses, while false and "" do not.
bool nonEmpty(const Value* v) {
    if (!v || v->isNullish())
        return false;
    if (v->isBool())
        return v->asBool();
    return !(v->isString() && v->asString().empty());
}

// The call position an entry's id names, or callCount when it names none.
size_t callOf(const Value* id, size_t callCount) {
    double number = 0;
    if (id && id->isString()) {
        const std::string& text = id->asString();
        // At most nine digits keeps the value at or below 999999999, which fits any unsigned long,
        // so std::stoul cannot raise here.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
            return callCount;
        number = double(std::stoul(text));
    } else if (id && id->isNumber()) {
        number = id->asNumber();
    } else {
        return callCount;
    }
    // The range test is written negated so that NaN, which fails every comparison, is turned away
    // too. With callCount 3, "2" gives position 1, while 0, 4 and 2.5 all give callCount.
    if (!(number >= 1 && number <= double(callCount)) || std::floor(number) != number)
        return callCount;
    return size_t(number) - 1;
}

// The server's error as callers read errors, {code, ...}: a record with a text "code" as it
// is (the server's own, "bad_token" among them), anything else (a bare number or text, a
// record without a code) as {code: "server_error", data: what the server sent}.
Value answerServerError(const Value& error) {
    const Value* code = error.isRecord() ? error.asRecord()->find("code") : nullptr;
    if (code && code->isString())
        return error;
    return BatchAnswer::Failure("server_error", error);
}

BatchAnswer refused(Value error) {
    BatchAnswer out;
    out.error = std::move(error);
    return out;
}

}  // namespace

Value BatchAnswer::Failure(const char* code, const Value& data) {
    return Record{{"code", code}, {"data", data}};
}

BatchAnswer BatchAnswer::Read(std::string_view text, const std::string& sessionId,
                              size_t callCount) {
    Value parsed;
    try {
        parsed = JsonParser::parse(text);
    } catch (const std::exception& e) {
        return refused(Failure("transport_error", e.what()));
    }
    if (!parsed.isRecord())
        return refused(
            Failure("transport_error", "the answer is " + parsed.typeName() + ", not an object"));
    const Record& answer = *parsed.asRecord();
    const Value* session = answer.find("session_id");
    // Checked before "error", so an answer for another session is a transport error even when it
    // carries a server error of its own.
    if (!session || !session->isString() || session->asString() != sessionId)
        return refused(Failure("transport_error", "invalid session id"));
    if (const Value* error = answer.find("error"); nonEmpty(error))
        return refused(answerServerError(*error));
    const Value* responses = answer.find("responses");
    if (responses && !responses->isNullish() && !responses->isArray())
        return refused(Failure("transport_error",
                               "\"responses\" is " + responses->typeName() + ", not an array"));
    BatchAnswer out;
    out.accepted = true;
    // An absent or null "responses" is still an accepted answer, with no entries.
    if (!responses || !responses->isArray())
        return out;
    std::vector<bool> answered(callCount, false);
    for (const Value& item : *responses->asArray()) {
        if (!item.isRecord())
            continue;
        const Record& entry = *item.asRecord();
        const size_t call = callOf(entry.find("id"), callCount);
        // The first entry for a call wins, and callCount is the "no such call" mark, so indexing
        // answered stays in range.
        if (call == callCount || answered[call])
            continue;
        answered[call] = true;
        if (const Value* error = entry.find("error"); nonEmpty(error)) {
            out.entries.push_back({call, false, answerServerError(*error)});
        } else {
            const Value* result = entry.find("result");
            // A missing "result" still resolves the call, with a default Value.
            out.entries.push_back({call, true, result ? *result : Value()});
        }
    }
    return out;
}

}  // namespace kestrel
