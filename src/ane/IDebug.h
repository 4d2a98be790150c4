#pragma once
// The "debug" context of the maker's native extension (Android only; there is none on other
// hosts): the native crash-logging service, its log and who plays.

#include <functional>
#include <string>

namespace kestrel {

class IDebug {
public:
    using Logger = std::function<void(const std::string& message)>;

    virtual ~IDebug() = default;
    // Starts the native service: its own log lines go to the logger; onReady runs once the
    // native side reports that it is ready. testDeviceHash: 32 upper-case hexadecimal digits.
    virtual void initialize(Logger logger, bool developerMode, const std::string& testDeviceHash,
                            std::function<void()> onReady) = 0;
    // Asks the native half to crash the application.
    virtual void crash() = 0;
    // The user the native crash reports name.
    virtual void updateUserInfo(const std::string& uid, const std::string& name,
                                const std::string& email) = 0;
    // The native log's text; empty when the answer is no text.
    virtual std::string getLog() = 0;
    // Appends one line to the native log.
    virtual void nativeLog(const std::string& message) = 0;
};

}  // namespace kestrel
