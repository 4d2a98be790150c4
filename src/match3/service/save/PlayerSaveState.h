#pragma once
// The current save of one account: the player object, its save bytes and its hash. Bytes and
// hash are made lazily, so many writes between two reads serialise and hash once. A hash
// that came with the bytes (from the cloud or a local slot) is kept as given, never
// recomputed, until the object is written again.

#include <optional>
#include <string>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace match3 {

class PlayerSaveState {
public:
    // Takes the hash (none: computed when asked) and a copy of the bytes, and parses them into
    // the object (none or empty bytes: no object). A parse error is raised and changes nothing.
    void resetFromData(const std::optional<std::string>& hash, const kestrel::ByteArray* data);
    // Takes the object (shared, not copied); the bytes and hash are made again when asked.
    void writePlayerObject(kestrel::Value object);
    // The save bytes of the object, serialised now when the object changed since.
    const kestrel::ByteArray& getData();
    const kestrel::Value& getPlayerObject() const { return object_; }
    // The cached hash, or the SHA-1 of getData() (40 lower-case hexadecimal digits).
    const std::string& getHash();
    // No object: the bytes become zero bytes and the hash that of the empty input.
    void reset();

private:
    kestrel::Value object_ = kestrel::Value(nullptr);
    kestrel::ByteArray data_;
    bool dataValid_ = false;
    std::optional<std::string> hash_;
};

}  // namespace match3
