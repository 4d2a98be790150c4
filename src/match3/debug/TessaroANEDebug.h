#pragma once
// The bridge to the native extension's crash-logging service (Android only): started once
// with the extension's debug context, it keeps the native side told which account plays.
//
// Initialize starts the context with, in this order: a logger that traces each native
// message as "Debug ANE: " + message, developer mode off, the build's test-device hash, and a
// callback that logs info "Debug ANE initialized" once the native side is ready (sender
// "debug" for both).

#include <memory>
#include <string>

namespace kestrel {
class IDebug;
}

namespace match3 {

class TessaroANEDebug {
public:
    // context: the extension's debug context; testDeviceHash: the environment's
    // TEST_DEVICE_HASH. A later call replaces the instance.
    static void Initialize(std::shared_ptr<kestrel::IDebug> context,
                           const std::string& testDeviceHash);
    // The instance; null until Initialize.
    static TessaroANEDebug* Instance();
    // Tests only: no instance afterwards.
    static void ResetForTesting();

    // The uid, an empty name and an empty e-mail become the native user information.
    void updateUserInfo(const std::string& uid);

private:
    explicit TessaroANEDebug(std::shared_ptr<kestrel::IDebug> context)
        : context_(std::move(context)) {}
    static std::unique_ptr<TessaroANEDebug>& Slot();

    std::shared_ptr<kestrel::IDebug> context_;
};

}  // namespace match3
