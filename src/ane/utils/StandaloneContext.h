#pragma once
// What every wrapper not built on ExtensionBase holds: its context, opened for the wrapper's
// whole life, and the log routine. Native functions are called directly and their answers
// used unchanged (an error answer is not raised). Status "log" goes to the log routine; any
// other code goes to the wrapper's handler, and a code it does not handle is logged as the
// unknown-status line. The log routine drops messages while no logger is set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/NativeExtension.h"

namespace kestrel {

class StandaloneContext {
public:
    using Logger = std::function<void(const std::string&)>;
    // (code, level); true when handled.
    using StatusHandler = std::function<bool(const std::string& code, const std::string& level)>;

    // Opens the context; raises kestrel::Error as ExtensionBase::OpenContext does.
    StandaloneContext(const std::string& type, StatusHandler handler);
    ~StandaloneContext();
    StandaloneContext(const StandaloneContext&) = delete;
    StandaloneContext& operator=(const StandaloneContext&) = delete;

    platform::NativeValue call(const std::string& method,
                               const std::vector<platform::NativeValue>& arguments = {});
    void setLogger(Logger logger) { logger_ = std::move(logger); }
    void log(const std::string& message) const;

private:
    std::shared_ptr<platform::INativeContext> context_;
    Logger logger_;
};

}  // namespace kestrel
