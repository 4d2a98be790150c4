/*
 * Turns a record into slot text and back. Decode peels the layers in turn, the outer Base64, the
 * JSON, then the fields with the inner Base64 of the state, and words each failure so that it
 * tells the layer; encode builds the same layers from the inside out. The helpers split keys that
 * must be present from texts that may be missing.
 */
#include "match3/service/save/BrowserSaveRecord.h"

#include <cmath>

#include "data/Base64.h"
#include "error/Error.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Error;
using kestrel::Record;
using kestrel::Value;

// The largest value up to which a double holds each integer exactly, so ts and seq survive the
// trip through JSON numbers.
constexpr double MAX_INTEGER = 9007199254740991.0;

const Value& field(const Record& record, const char* key) {
    const Value* value = record.find(key);
    if (!value)
        throw Error(std::string("record text: no \"") + key + "\"");
    return *value;
}

int64_t integerField(const Record& record, const char* key) {
    const Value& value = field(record, key);
    // The kind is tested before the value is read. 12.0 passes as 12; 1.5 fails the trunc
    // comparison, as does NaN, and infinity fails the upper limit, so the cast below stays in
    // range.
    if (!value.isNumber() || std::trunc(value.asNumber()) != value.asNumber() ||
        value.asNumber() < 0 || value.asNumber() > MAX_INTEGER)
        throw Error(std::string("record text: \"") + key +
                    "\" is not an integer from 0 to 2^53 - 1");
    return static_cast<int64_t>(value.asNumber());
}

std::optional<std::string> textField(const Record& record, const char* key) {
    const Value* value = record.find(key);
    // A missing key and a null read alike here, unlike in field, which throws for a missing key.
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isString())
        throw Error(std::string("record text: \"") + key + "\" is " + value->typeName() +
                    ", not a text or null");
    return value->asString();
}

Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value(nullptr);
}

}  // namespace

BrowserSaveRecord BrowserSaveRecord::Decode(std::string_view text) {
    kestrel::ByteArray json;
    try {
        json = kestrel::Base64::decode(text);
    } catch (const Error& e) {
        throw Error("record text: not Base64: " + e.message());
    }
    Value parsed;
    try {
        parsed = kestrel::JsonParser::parse(json.view());
    } catch (const Error& e) {
        throw Error("record text: not JSON: " + e.message());
    }
    if (!parsed.isRecord())
        throw Error("record text: " + parsed.typeName() + ", not an object");
    const Record& record = *parsed.asRecord();
    BrowserSaveRecord out;
    out.hash = textField(record, "hash");
    out.parent = textField(record, "parent");
    out.uid = textField(record, "uid");
    out.ts = integerField(record, "ts");
    out.seq = integerField(record, "seq");
    // Must be present even without a save; the empty text then gives empty bytes.
    const Value& state = field(record, "state");
    if (!state.isString())
        throw Error("record text: \"state\" is " + state.typeName() + ", not a Base64 text");
    try {
        out.state = kestrel::Base64::decode(state.asString());
    } catch (const Error& e) {
        throw Error("record text: \"state\" is not Base64: " + e.message());
    }
    return out;
}

std::string BrowserSaveRecord::encode() const {
    // Absent texts are written as null, not left out, and textField reads them back as none.
    const Value record(Record{
        {"hash", textOrNull(hash)},
        {"parent", textOrNull(parent)},
        {"seq", Value(static_cast<double>(seq))},
        {"state", Value(kestrel::Base64::encode(state))},
        {"ts", Value(static_cast<double>(ts))},
        {"uid", textOrNull(uid)},
    });
    return kestrel::Base64::encode(kestrel::DeterministicJSON::GetBytes(record));
}

}  // namespace match3
