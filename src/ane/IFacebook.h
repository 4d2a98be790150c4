#pragma once
// The "facebook" context of the maker's native extension (Android). Its native half lies
// outside this program; the extension's facade, which hands the context out, exists only
// in the Android application.
//
// Events come by their type text with the event object as data (ane/facebook/event/):
// "facebookLoginSuccess" (token, granted, denied), "facebookLoginCanceled",
// "facebookLoginError" (reason) and "facebookProfileChanged" (profile or none).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"

namespace kestrel {

class IFacebook {
public:
    struct AccessToken {
        std::string uid;
        std::string token;
        bool expired = false;

        // "uid", "token" and "expired" of a JSON object; none for anything else. A key of
        // another kind counts as missing.
        static std::optional<AccessToken> FromObject(const Value& object);
    };
    struct Profile {
        std::string id;
        std::string firstName;
        std::string lastName;
        std::vector<std::string> granted;
        std::vector<std::string> declined;
        std::vector<std::string> expired;

        // "id", "first_name", "last_name" and the comma-separated "granted_permissions",
        // "declined_permissions" and "expired_permissions" (missing or empty: no names) of a
        // JSON object; none for anything else.
        static std::optional<Profile> FromObject(const Value& object);
    };
    using Logger = std::function<void(const std::string& message)>;
    using EventListener = std::function<void(const std::string& event, const Value& data)>;
    // (success, the parsed JSON answer or the error value).
    using GraphCallback = std::function<void(bool success, const Value& answer)>;

    virtual ~IFacebook() = default;
    // Starts the SDK; onReady runs once when the native side is ready.
    virtual void initialize(const std::string& appId, Logger logger,
                            std::function<void()> onReady) = 0;
    // Every event of the context from now on.
    virtual void setEventListener(EventListener listener) = 0;
    // The names joined by ","; the outcome comes as an event.
    virtual void login(const std::vector<std::string>& permissions) = 0;
    virtual void logout() = 0;
    // The answer comes as "facebookProfileChanged".
    virtual void requestMyProfile() = 0;
    virtual std::optional<AccessToken> getAccessToken() = 0;
    virtual std::optional<Profile> getMyProfile() = 0;
    // A request the native side refuses calls back (false, "bad request") on a later tick.
    virtual void graph(const std::string& path, const std::string& method, const Record& params,
                       GraphCallback callback) = 0;
    virtual void send_event(const std::string& name, const Record& params) = 0;
};

}  // namespace kestrel
