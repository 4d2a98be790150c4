#pragma once
// The player's own Y8 profile with the token the game server checks (a credential: never
// logged, describe() leaves it out).

#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/service/social/SocialProfile.h"

namespace match3 {

class Y8AppInfo {
public:
    explicit Y8AppInfo(std::string app_id) : app_id(std::move(app_id)) {}
    static const Y8AppInfo* Instance();
    // From the page parameter y8_app: its "app-id" text; anything else raises naming it.
    static void Initialize(const kestrel::Value& settings);
    static void SetInstance(std::unique_ptr<Y8AppInfo> info);

    std::string app_id;
};

class Y8Profile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::Y8Profile";
    Y8Profile(std::string app_id, std::string auth_token, std::string user_id, std::string name,
              std::string photo_url)
        : app_id(std::move(app_id)),
          auth_token(std::move(auth_token)),
          user_id(std::move(user_id)),
          name(std::move(name)),
          photo_url(std::move(photo_url)) {}

    // The linked Y8 provider of this profile's application exists and names this user.
    bool matchesUserInfo(const UserInfo& info) const override;
    // The profile without its token, for the log.
    kestrel::Record describe() const;
    std::string className() const override { return ClassName; }

    std::string app_id;
    std::string auth_token;
    std::string user_id;
    std::string name;
    std::string photo_url;
};

// The outcome of linking the Y8 identity to the current account.
class Y8ConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::Y8ConnectResponse";
    static constexpr const char* OK = "ok";
    static constexpr const char* NOT_MODIFIED = "not_modified";
    static constexpr const char* ALREADY_LINKED = "already_linked";
    static constexpr const char* ACCOUNT_IN_USE = "account_in_use";

    Y8ConnectResponse(std::string code, std::string auth_token)
        : code(std::move(code)), auth_token(std::move(auth_token)) {}
    std::string className() const override { return ClassName; }

    std::string code;
    std::string auth_token;
};

}  // namespace match3
