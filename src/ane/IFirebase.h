#pragma once
// The native extension's Firebase messaging context: the device's push token.

#include <functional>
#include <string>

namespace kestrel {

class IFirebase {
public:
    using Logger = std::function<void(const std::string& message)>;
    // (success, the token text or the error text)
    using TokenCallback = std::function<void(bool success, const std::string& value)>;

    virtual ~IFirebase() = default;
    virtual void initialize(Logger logger, std::function<void()> onInit,
                            const std::string& appId) = 0;
    // Every token the native side announces from now on.
    virtual void onNewToken(std::function<void(const std::string& token)> callback) = 0;
    // Concurrent queries share one native request.
    virtual void queryToken(TokenCallback callback) = 0;
};

}  // namespace kestrel
