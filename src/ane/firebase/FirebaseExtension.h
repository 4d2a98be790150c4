#pragma once
// The "firebase" context, a standalone wrapper: the device's push token. Token queries that
// arrive while one is under way join it ("query_token" is called once); "token_ok" or
// "token_error" answers every waiting callback in call order, and a callback added while they
// run starts a new query. "new_token" goes to the one new-token callback, if set.

#include <vector>

#include "ane/IFirebase.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class FirebaseExtension : public IFirebase {
public:
    static constexpr const char* ContextType = "firebase";

    FirebaseExtension();

    void initialize(Logger logger, std::function<void()> onInit, const std::string& appId) override;
    void queryToken(TokenCallback callback) override;
    void onNewToken(std::function<void(const std::string& token)> callback) override;

private:
    bool onStatus(const std::string& code, const std::string& level);

    StandaloneContext context_;
    std::function<void()> initCallback_;
    std::function<void(const std::string&)> newTokenCallback_;
    std::vector<TokenCallback> tokenCallbacks;
};

}  // namespace kestrel
