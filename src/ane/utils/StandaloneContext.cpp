/*
 * Opens a context and splits its status events between the logger and the given handler. The
 * handler moves into the listener, while the logger stays in the object and can be replaced later.
 */
#include "ane/utils/StandaloneContext.h"

#include "ane/utils/ExtensionBase.h"

namespace kestrel {

StandaloneContext::StandaloneContext(const std::string& type, StatusHandler handler)
    : context_(ExtensionBase::OpenContext(type)) {
    context_->setStatusListener(
        [this, handler = std::move(handler)](const std::string& code, const std::string& level) {
            if (code == "log")
                log(level);
            else if (!handler(code, level))
                log(ExtensionBase::UnknownStatusLine(code, level));
        });
}

StandaloneContext::~StandaloneContext() {
    // The listener captures this and the context is shared, so it must be detached before the
    // object goes.
    context_->setStatusListener(nullptr);
}

platform::NativeValue StandaloneContext::call(const std::string& method,
                                              const std::vector<platform::NativeValue>& arguments) {
    return context_->call(method, arguments);
}

void StandaloneContext::log(const std::string& message) const {
    if (logger_)
        logger_(message);
}

}  // namespace kestrel
