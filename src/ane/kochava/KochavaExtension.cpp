/*
 * Passes guid to the native "initialize" and reports back when the "init" status arrives. The
 * callback is stored before the call, so a status raised during it finds the callback; other codes
 * return false.
 */
#include "ane/kochava/KochavaExtension.h"

namespace kestrel {

KochavaExtension::KochavaExtension()
    : context_(ContextType, [this](const std::string& code, const std::string&) {
          if (code != "init")
              return false;
          context_.log("initialized");
          if (initCallback_)
              initCallback_();
          return true;
      }) {}

void KochavaExtension::initialize(Logger logger, const std::string& guid,
                                  std::function<void()> onInit) {
    context_.setLogger(std::move(logger));
    initCallback_ = std::move(onInit);
    context_.call("initialize", {guid});
}

}  // namespace kestrel
