#pragma once
// The "debug" context, a standalone wrapper: native crash reporting and the native log.
// The status "exception" reports a native exception: the application's pre-exit save hooks
// run (so the progress since the last save is kept), then the process exits; its level is
// not read.

#include <functional>

#include "ane/IDebug.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class DebugExtension : public IDebug {
public:
    static constexpr const char* ContextType = "debug";
    // How the process ends after a native exception.
    using Exit = std::function<void()>;

    DebugExtension();

    void initialize(Logger logger, bool developerMode, const std::string& testDeviceHash,
                    std::function<void()> onReady) override;
    void crash() override;
    void updateUserInfo(const std::string& uid, const std::string& name,
                        const std::string& email) override;
    std::string getLog() override;
    void nativeLog(const std::string& message) override;

    // Tests: the exit from now on (none: the process's own, with status 1).
    static void SetExitForTesting(Exit exit);

private:
    bool onStatus(const std::string& code, const std::string& level);

    StandaloneContext context_;
    std::function<void()> initCallback_;
};

}  // namespace kestrel
