#pragma once
// Test helpers for the level model's store and read operations: what a store call writes,
// as compact JSON (through the indented JSON writer), reading from a JSON snippet, and a
// round trip through the binary archive.

#include <functional>
#include <string>
#include <string_view>

#include "data/JsonText.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

namespace match3::testing_io {

// The record written by the function, as compact JSON with keys in write order.
inline std::string storedJson(const std::function<void(kestrel::IStore&)>& write) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON store;
    store.begin(bytes);
    write(store);
    store.finalize();
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.length());
    return kestrel::JsonText::compact(kestrel::JsonParser::parse(text));
}

// A reader whose current record is the JSON object text.
class JsonRead {
public:
    explicit JsonRead(std::string_view json) { reader.setSource(kestrel::JsonParser::parse(json)); }
    kestrel::ReadObject reader;
};

// Writes with the first function into a binary archive, then reads it back with the second.
inline void binaryRoundTrip(const std::function<void(kestrel::IStore&)>& write,
                            const std::function<void(kestrel::IRead&)>& read) {
    kestrel::ByteArray bytes;
    kestrel::StoreBinaryArchive store;
    store.setData(bytes);
    write(store);
    store.finalize();
    bytes.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(bytes);
    read(reader);
    reader.finalize();
}

}  // namespace match3::testing_io
