/*
 * Sets the logger, then hands three texts to the native "initialize", which receives them by
 * position; the status handler declines each status with false.
 */
#include "ane/ga/GAExtension.h"

namespace kestrel {

GAExtension::GAExtension()
    : context_(ContextType, [](const std::string&, const std::string&) { return false; }) {}

void GAExtension::initialize(Logger logger, const std::string& version, const std::string& gameKey,
                             const std::string& secretKey) {
    context_.setLogger(std::move(logger));
    context_.call("initialize", {version, gameKey, secretKey});
}

}  // namespace kestrel
