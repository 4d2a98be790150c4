#pragma once
// The "facebook" context, a standalone wrapper that publishes the login and profile events
// (ane/facebook/event/) to its listener.
//
// Graph requests: the native answer to "graph" is the request's id, and the status "graph"
// "<id>:<flag>:<JSON data>" (split at its first two colons) calls the callback stored under
// the id once with (flag is "1", the parsed data); data that does not parse calls back
// (false, the parser's error text). A null answer refuses the request: (false, "bad
// request") on a zero-delay timer, never inside graph().
//
// The application's activation, deactivation and exit reach "lifecycle" as "resume",
// "pause" and "exit", but only after the status "init".

#include <map>
#include <memory>
#include <string>

#include "ane/IFacebook.h"
#include "ane/utils/LifecycleRelay.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class FacebookExtension : public IFacebook {
public:
    static constexpr const char* ContextType = "facebook";

    FacebookExtension();

    void initialize(const std::string& appId, Logger logger,
                    std::function<void()> onReady) override;
    void setEventListener(EventListener listener) override;
    void login(const std::vector<std::string>& permissions) override;
    void logout() override;
    void requestMyProfile() override;
    std::optional<AccessToken> getAccessToken() override;
    std::optional<Profile> getMyProfile() override;
    void graph(const std::string& path, const std::string& method, const Record& params,
               GraphCallback callback) override;
    void send_event(const std::string& name, const Record& params) override;

private:
    bool onStatus(const std::string& code, const std::string& level);
    void onGraph(const std::string& level);
    void dispatch(const char* type, Value event);
    // The JSON object under the key of the native JSON text; null for anything else.
    Value answerObject(const char* method, const char* key);

    StandaloneContext context_;
    std::function<void()> initCallback_;
    bool initialized_ = false;
    EventListener listener_;
    std::map<std::string, GraphCallback> graphCallbacks;
    LifecycleRelay lifecycle_;
};

}  // namespace kestrel
