#include "match3/service/save/SlotRecordEntries.h"

#include <cmath>

#include "data/Base64.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"
#include "utils/Utf16.h"

namespace match3 {
namespace {

using kestrel::Error;
using kestrel::Value;

// Sequences and times stay within the integers a double holds exactly.
constexpr double MAX_INTEGER = 9007199254740991.0;

// The entry's JSON text; a text that is not UTF-8 is refused, as the reader would refuse the
// whole record for it.
std::string slotTextEntry(const std::optional<std::string>& text, const char* key) {
    if (text && !kestrel::Utf16::IsValidUtf8(*text))
        throw Error(std::string("the slot record's \"") + key + "\" is not valid UTF-8");
    return kestrel::JsonText::compact(text ? Value(*text) : Value(nullptr));
}

std::optional<std::string> readTextOrNull(const Value& value, const std::string& key) {
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Error("\"" + key + "\" is " + value.typeName() + ", not a text or null");
    return value.asString();
}

}  // namespace

SlotRecordEntries SlotRecordEntries::Read(const kestrel::platform::LocalRecords::Entries& entries) {
    SlotRecordEntries out;
    for (const auto& [key, text] : entries) {
        Value value;
        try {
            value = kestrel::JsonParser::parse(text);
        } catch (const Error& e) {
            throw Error("\"" + key + "\" is not JSON: " + e.message());
        }
        if (key == "state") {
            if (!value.isString())
                throw Error("\"state\" is " + value.typeName() + ", not a Base64 text");
            try {
                out.state = kestrel::Base64::decode(value.asString());
            } catch (const Error& e) {
                throw Error("\"state\" is not Base64: " + e.message());
            }
            out.hasState = true;
        } else if (key == "seq") {
            if (!value.isNumber() || std::trunc(value.asNumber()) != value.asNumber() ||
                value.asNumber() < 0 || value.asNumber() > MAX_INTEGER)
                throw Error("\"seq\" is not an integer from 0 to 2^53 - 1");
            out.seq = static_cast<int64_t>(value.asNumber());
        } else if (key == "hash") {
            out.hash = readTextOrNull(value, key);
        } else if (key == "parent") {
            out.parent = readTextOrNull(value, key);
        } else if (key == "uid") {
            out.uid = readTextOrNull(value, key);
        }
    }
    return out;
}

kestrel::platform::LocalRecords::Entries SlotRecordEntries::write() const {
    using kestrel::JsonText;
    // Base64 needs no escapes: quoted as it is, without a pass over every character, and
    // built in place, since it is the one large entry.
    std::string quotedState;
    quotedState.reserve((state.length() + 2) / 3 * 4 + 2);
    quotedState += '"';
    kestrel::Base64::append(quotedState, state.data(), state.length());
    quotedState += '"';
    kestrel::platform::LocalRecords::Entries entries;
    entries.reserve(5);
    entries.emplace_back("hash", slotTextEntry(hash, "hash"));
    entries.emplace_back("parent", slotTextEntry(parent, "parent"));
    entries.emplace_back("uid", slotTextEntry(uid, "uid"));
    entries.emplace_back("state", std::move(quotedState));
    entries.emplace_back("seq", JsonText::compact(Value(static_cast<double>(seq))));
    return entries;
}

}  // namespace match3
