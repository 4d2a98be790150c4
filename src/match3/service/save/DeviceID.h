#pragma once
// The id of this device, sent with every cloud read and commit so that the server can tell
// whether its latest save came from the same device. In a web page a new id on every start;
// elsewhere one id kept in the local record "device_id" (path "/", key "deviceID") across
// starts. An id is 8 strong random bytes as 16 lower-case hexadecimal digits.

#include <memory>
#include <optional>
#include <string>

namespace match3 {

class DeviceID {
public:
    static constexpr const char* RECORD = "device_id";
    static constexpr const char* LOCAL_PATH = "/";
    static constexpr const char* KEY = "deviceID";

    // The process-wide id holder, made on first use for the running host.
    static DeviceID& Instance();
    // Tests only: the next Instance() is made anew.
    static void ResetForTesting();

    // inPage: whether the game runs inside a web page (no id is kept then).
    explicit DeviceID(bool inPage);

    // The id, made (and in an application stored and flushed) at the first call. A stored
    // value that is not a non-empty JSON text counts as missing.
    const std::string& getDeviceID();

private:
    static std::string MakeID();
    std::string loadOrMake() const;

    bool inPage_;
    std::optional<std::string> id_;
};

}  // namespace match3
