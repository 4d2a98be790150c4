/*
 * Packs a value through the save serializer and unpacks bytes by inflating and then parsing them,
 * with a failure of either step rethrown under one prefix.
 */
#include "match3/service/save/PublicDataSnapshot.h"

#include "data/Zlib.h"
#include "error/Error.h"
#include "match3/service/save/SaveSerializer.h"
#include "serialize/JsonParser.h"

namespace match3 {

namespace {

constexpr size_t kInflateCap = 64u * 1024u * 1024u;

}  // namespace

PublicDataSnapshot PublicDataSnapshot::Make(const kestrel::Value& object) {
    PublicDataSnapshot snapshot;
    SaveSerializer::SerializeObject(object, snapshot.data);
    return snapshot;
}

kestrel::Value PublicDataSnapshot::Unpack(const kestrel::ByteArray& bytes) {
    kestrel::ByteArray text;
    try {
        // A small input can inflate to a far larger text, so the size is limited here, before the
        // parser runs.
        text = kestrel::Zlib::uncompress(bytes, kInflateCap);
    } catch (const kestrel::Error& e) {
        throw kestrel::Error(std::string("public data: ") + e.what());
    }
    try {
        return kestrel::JsonParser::parse(text.view());
    } catch (const kestrel::Error& e) {
        throw kestrel::Error(std::string("public data: ") + e.what());
    }
}

}  // namespace match3
