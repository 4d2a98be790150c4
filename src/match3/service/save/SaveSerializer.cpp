#include "match3/service/save/SaveSerializer.h"

#include <memory>
#include <vector>

#include "data/Zlib.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "utils/Utf16.h"

namespace match3 {
namespace {

using kestrel::ByteArray;
using kestrel::Record;
using kestrel::Utf16;
using kestrel::Value;
using kestrel::ValueArray;

uint64_t serializeCount = 0;

std::string SaveTextMended(std::string_view text) {
    return Utf16::ToUtf8(Utf16::FromUtf8(text));
}

// The value with every text and key that is not UTF-8 mended to its U+FFFD form (the form
// the text has everywhere else in the program), and the paths of those mended.
Value SaveValueMended(const Value& value, const std::string& path,
                      std::vector<std::string>& mended) {
    const auto where = [&](std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    };
    if (value.isString()) {
        if (Utf16::IsValidUtf8(value.asString()))
            return value;
        mended.push_back(path.empty() ? std::string("(the save)") : path);
        return Value(SaveTextMended(value.asString()));
    }
    if (value.isArray()) {
        ValueArray out;
        out.reserve(value.asArray()->size());
        for (size_t i = 0; i < value.asArray()->size(); ++i)
            out.push_back(SaveValueMended((*value.asArray())[i], where(std::to_string(i)), mended));
        return Value(std::move(out));
    }
    if (value.isRecord()) {
        auto out = std::make_shared<Record>();
        for (const auto& [key, v] : *value.asRecord()) {
            std::string name = key;
            if (!Utf16::IsValidUtf8(key)) {
                name = SaveTextMended(key);
                mended.push_back(where(name) + " (its key)");
            }
            out->set(name, SaveValueMended(v, where(name), mended));
        }
        return Value(out);
    }
    return value;
}

}  // namespace

ByteArray& SaveSerializer::SerializeObject(const Value& object, ByteArray& buffer) {
    ++serializeCount;
    if (object.isNullish()) {
        buffer.clear();
        return buffer;
    }
    // The text stays in the writer's buffer and is compressed from there into the caller's.
    {
        const kestrel::DeterministicJSON::CompactText text(object);
        if (Utf16::IsValidUtf8(text.view())) {
            kestrel::Zlib::compressInto(text.view(), buffer, ZLIB_LEVEL);
            return buffer;
        }
    }
    // The reader refuses text that is not UTF-8, and a save that does not read back is lost:
    // such texts (a name cut inside a letter, say) are written as the program shows them.
    std::vector<std::string> mended;
    const Value readable = SaveValueMended(object, "", mended);
    std::string fields;
    for (const std::string& field : mended)
        fields += (fields.empty() ? "" : ", ") + field;
    kestrel::Log.warning("save-data",
                         "Save text that is not UTF-8 written with U+FFFD in its place: $(fields)",
                         Record{{"fields", fields}});
    const kestrel::DeterministicJSON::CompactText text(readable);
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
