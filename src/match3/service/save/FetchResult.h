#pragma once
// The outcome of a cloud read: what the save service answered about the account's cloud save.
// "empty": no cloud save; "not_modified": the cloud's current hash is the one the reader sent;
// "same_device": the cloud's current save was committed by the reading device; "ok": the
// cloud save itself, with its bytes. `uid` is the account read (the uid of the token used).

#include <memory>
#include <optional>
#include <string>

#include "utils/ByteArray.h"

namespace match3 {

class PlayerStateSnapshot;

struct FetchResult {
    static constexpr const char* StatusOK = "ok";
    static constexpr const char* StatusEmpty = "empty";
    static constexpr const char* StatusNotModified = "not_modified";
    static constexpr const char* StatusSameDevice = "same_device";

    std::string status;
    // The cloud's current save hash and the device that committed it; none for "empty".
    std::optional<std::string> hash;
    std::optional<std::string> deviceID;
    // The save bytes; only for "ok".
    std::optional<kestrel::ByteArray> data;
    std::string uid;

    static FetchResult Empty(std::string uid);
    static FetchResult NotModified(std::string uid, std::optional<std::string> hash,
                                   std::optional<std::string> deviceID);
    static FetchResult SameDevice(std::string uid, std::optional<std::string> hash,
                                  std::optional<std::string> deviceID);
    static FetchResult FullResponse(std::string uid, std::optional<std::string> hash,
                                    std::optional<std::string> deviceID, kestrel::ByteArray data);

    // The cloud save as a snapshot that descends from itself (parent hash = hash); without
    // data unless the status is "ok".
    std::shared_ptr<PlayerStateSnapshot> toSnapshot() const;
};

}  // namespace match3
