/*
 * Builds the possible outcomes of a cloud read, each factory filling just the fields its status
 * allows, and turns an outcome into a snapshot. Only FullResponse carries bytes, so data stays
 * unset for the other statuses.
 */
#include "match3/service/save/FetchResult.h"

#include "match3/service/save/PlayerStateSnapshot.h"

namespace match3 {

FetchResult FetchResult::Empty(std::string uid) {
    return FetchResult{StatusEmpty, std::nullopt, std::nullopt, std::nullopt, std::move(uid)};
}

FetchResult FetchResult::NotModified(std::string uid, std::optional<std::string> hash,
                                     std::optional<std::string> deviceID) {
    return FetchResult{StatusNotModified, std::move(hash), std::move(deviceID), std::nullopt,
                       std::move(uid)};
}

FetchResult FetchResult::SameDevice(std::string uid, std::optional<std::string> hash,
                                    std::optional<std::string> deviceID) {
    return FetchResult{StatusSameDevice, std::move(hash), std::move(deviceID), std::nullopt,
                       std::move(uid)};
}

FetchResult FetchResult::FullResponse(std::string uid, std::optional<std::string> hash,
                                      std::optional<std::string> deviceID,
                                      kestrel::ByteArray data) {
    return FetchResult{StatusOK, std::move(hash), std::move(deviceID), std::move(data),
                       std::move(uid)};
}

// The parent is the cloud's own hash, so a save built on this snapshot continues the cloud's chain
// from there. For an empty result both hashes are unset. The bytes are copied, and the result
// stays usable.
std::shared_ptr<PlayerStateSnapshot> FetchResult::toSnapshot() const {
    auto snapshot = std::make_shared<PlayerStateSnapshot>();
    snapshot->uid = uid;
    snapshot->hash = hash;
    snapshot->parentHash = hash;
    snapshot->data = data;
    return snapshot;
}

}  // namespace match3
