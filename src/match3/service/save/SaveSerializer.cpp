#include "match3/service/save/SaveSerializer.h"

#include "data/Zlib.h"
#include "error/Error.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

uint64_t serializeCount = 0;

}  // namespace

using kestrel::ByteArray;
using kestrel::Value;

ByteArray& SaveSerializer::SerializeObject(const Value& object, ByteArray& buffer) {
    ++serializeCount;
    if (object.isNullish()) {
        buffer.clear();
        return buffer;
    }
    // The text stays in the writer's buffer and is compressed from there into the caller's.
    const kestrel::DeterministicJSON::CompactText text(object);
    kestrel::Zlib::compressInto(text.view(), buffer, ZLIB_LEVEL);
    return buffer;
}

ByteArray SaveSerializer::SerializeObject(const Value& object) {
    ByteArray buffer;
    SerializeObject(object, buffer);
    return buffer;
}

Value SaveSerializer::ParseData(const ByteArray* bytes) {
    if (!bytes || bytes->length() == 0)
        return Value(nullptr);
    ByteArray text;
    try {
        text = kestrel::Zlib::uncompress(*bytes, MAX_INFLATED);
    } catch (const kestrel::ZlibLimitError& e) {
        throw kestrel::Error("save data: " + e.message());
    } catch (const kestrel::Error&) {
        // Not a zlib stream: plain JSON text is accepted as it is.
        text = *bytes;
    }
    try {
        return kestrel::JsonParser::parse(text.view());
    } catch (const kestrel::Error& e) {
        throw kestrel::Error("save data: " + e.message());
    }
}

std::optional<std::string> SaveSerializer::ReadError(const ByteArray& bytes) {
    try {
        ParseData(bytes);
        return std::nullopt;
    } catch (const kestrel::Error& e) {
        return e.message();
    }
}

uint64_t SaveSerializer::SerializeCount() {
    return serializeCount;
}

}  // namespace match3
