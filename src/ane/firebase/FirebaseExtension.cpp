/*
 * Turns native status texts into calls of stored callbacks: initialize and queryToken save the
 * callback first and then call the native side, and onStatus later picks it up by the status code.
 */
#include "ane/firebase/FirebaseExtension.h"

namespace kestrel {

FirebaseExtension::FirebaseExtension()
    : context_(ContextType, [this](const std::string& code, const std::string& level) {
          return onStatus(code, level);
      }) {}

void FirebaseExtension::initialize(Logger logger, std::function<void()> onInit,
                                   const std::string& appId) {
    context_.setLogger(std::move(logger));
    initCallback_ = std::move(onInit);
    context_.call("initialize", {appId});
}

void FirebaseExtension::queryToken(TokenCallback callback) {
    tokenCallbacks.push_back(std::move(callback));
    // Only the push that takes the list from empty to one calls the native side; a second or third
    // callback waits for the same answer.
    if (tokenCallbacks.size() == 1)
        context_.call("query_token");
}

void FirebaseExtension::onNewToken(std::function<void(const std::string& token)> callback) {
    newTokenCallback_ = std::move(callback);
}

bool FirebaseExtension::onStatus(const std::string& code, const std::string& level) {
    if (code == "init") {
        context_.log("initialized");
        if (initCallback_)
            initCallback_();
    } else if (code == "token_ok" || code == "token_error") {
        const bool success = code == "token_ok";
        const std::vector<TokenCallback> answered = std::move(tokenCallbacks);
        // Emptied before the first callback runs, so a queryToken made inside one reaches size 1
        // and calls again, without touching the vector being looped over.
        tokenCallbacks.clear();
        for (const TokenCallback& callback : answered)
            callback(success, level);
    } else if (code == "new_token") {
        if (newTokenCallback_)
            newTokenCallback_(level);
    } else {
        return false;
    }
    return true;
}

}  // namespace kestrel
