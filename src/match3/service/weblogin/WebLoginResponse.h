#pragma once
// The page's answer to a login popup, decoded: an outcome, the network profile the player
// signed in with (Google, Y8 or Facebook), or the message of a provider the game does not
// know. The Google sign-in decodes its own popup's answer the same way.

#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"

namespace match3 {

class SocialProfile;

struct WebLoginStatus {
    const char* id;

    static const WebLoginStatus Canceled;
    static const WebLoginStatus Error;
    static const WebLoginStatus GoogleProfile;
    static const WebLoginStatus Y8Profile;
    static const WebLoginStatus FacebookProfile;
    static const WebLoginStatus Code;

    explicit constexpr WebLoginStatus(const char* id) : id(id) {}
    WebLoginStatus(const WebLoginStatus&) = delete;
    WebLoginStatus& operator=(const WebLoginStatus&) = delete;
};

class WebLoginResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::WebLoginResponse";

    // Null or absent: canceled. Otherwise an object whose "provider" picks the profile:
    // "google" and "y8" (a GoogleProfile or a Y8Profile of "appID", "userID", "authToken",
    // "name", "photoUrl"), "facebook" (a FacebookOwnProfile of "userID", "authToken", "name",
    // no permissions) or "code" (none); any other provider is the status error with
    // "unknown provider '<p>'". Fields that are absent or no texts are empty. An answer that
    // is neither null nor an object is refused, raising "<call>: the answer is no object".
    static std::shared_ptr<WebLoginResponse> Decode(const kestrel::Value& answer,
                                                    const std::string& call = "showLoginPopup");

    WebLoginResponse(const WebLoginStatus& status, std::shared_ptr<SocialProfile> profile,
                     std::optional<std::string> error)
        : status(&status), profile(std::move(profile)), error(std::move(error)) {}
    std::string className() const override { return ClassName; }

    // The profile as a value (null without one).
    kestrel::Value profileValue() const;

    const WebLoginStatus* status;
    std::shared_ptr<SocialProfile> profile;
    std::optional<std::string> error;
};

}  // namespace match3
