#pragma once
// The outcome of a commit onto the cloud's hash chain: "ok" (the commit is the cloud's current
// save), "not_modified" (the cloud already held the hash), "same_device_override" (it replaced
// a cloud save of the same device) or "conflict" (the cloud's current save is not the
// commit's parent); `hash` is the hash the server reports (the cloud's current one for a
// conflict).

#include <optional>
#include <string>

namespace match3 {

struct SaveResult {
    static constexpr const char* StatusOK = "ok";
    static constexpr const char* StatusNotModified = "not_modified";
    static constexpr const char* StatusSameDeviceOverride = "same_device_override";
    static constexpr const char* StatusConflict = "conflict";

    std::string status;
    std::optional<std::string> hash;

    static SaveResult Make(std::string status, std::optional<std::string> hash) {
        return SaveResult{std::move(status), std::move(hash)};
    }
};

}  // namespace match3
