#pragma once
// The player's own VK profile with the login material the auth service accepts. Travels in a
// Value as a native object.

#include <map>
#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/service/social/SocialProfile.h"

namespace match3 {

class VKOwnProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::VKOwnProfile";
    using Ptr = std::shared_ptr<VKOwnProfile>;

    std::string user_id;
    std::string app_id;
    // Login material: on the page app id, user id and auth key joined by "$"; in the Android
    // app app id, "$", the uid, "$*" and the access token. A credential: never logged.
    std::string auth_token;
    std::string photo;
    std::string name;
    // Permission name to granted.
    std::map<std::string, bool> permissions;

    bool isGranted(const std::string& permission) const;
    // An account's VK identity for this profile's application with this user id.
    bool matchesUserInfo(const UserInfo& info) const override;
    // What a log line may show: every field but the login material.
    kestrel::Value logValue() const;

    std::string className() const override { return ClassName; }
};

}  // namespace match3
