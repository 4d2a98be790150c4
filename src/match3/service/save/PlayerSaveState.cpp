/*
 * Holds a player object with its bytes and hash as lazy caches. Writing an object invalidates
 * both; getHash goes through getData, so asking for the hash may serialise first.
 */
#include "match3/service/save/PlayerSaveState.h"

#include "crypto/SHA1.h"
#include "match3/service/save/SaveSerializer.h"

namespace match3 {

void PlayerSaveState::resetFromData(const std::optional<std::string>& hash,
                                    const kestrel::ByteArray* data) {
    kestrel::ByteArray copy = data ? *data : kestrel::ByteArray();
    // The copy may carry the source's read position, and parsing must begin at the first byte.
    copy.setPosition(0);
    kestrel::Value object = SaveSerializer::ParseData(copy);
    // Members change only after parsing succeeded, so an exception leaves the former save whole.
    object_ = std::move(object);
    data_ = std::move(copy);
    dataValid_ = true;
    hash_ = hash;
}

void PlayerSaveState::writePlayerObject(kestrel::Value object) {
    object_ = std::move(object);
    dataValid_ = false;
    hash_.reset();
}

const kestrel::ByteArray& PlayerSaveState::getData() {
    if (!dataValid_) {
        SaveSerializer::SerializeObject(object_, data_);
        dataValid_ = true;
    }
    return data_;
}

const std::string& PlayerSaveState::getHash() {
    if (!hash_)
        hash_ = kestrel::SHA1::hexDigest(getData().view());
    return *hash_;
}

void PlayerSaveState::reset() {
    writePlayerObject(kestrel::Value(nullptr));
}

}  // namespace match3
