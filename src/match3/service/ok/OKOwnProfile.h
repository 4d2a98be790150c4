#pragma once
// The player's own OK profile with the material the game server verifies. Travels in a Value
// as a native object.

#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/service/social/SocialProfile.h"

namespace match3 {

class OKOwnProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::OKOwnProfile";
    using Ptr = std::shared_ptr<OKOwnProfile>;

    std::string user_id;
    // App id, user id, session key and signature joined by "$" (page), or app id, uid,
    // session secret, "*" and access token (extension). A credential: never logged.
    std::string auth_token;
    std::string name;
    std::string photo;

    // The account's OK identity for the configured application with this user id.
    bool matchesUserInfo(const UserInfo& info) const override;
    // What a log line may show: every field but the auth material.
    kestrel::Value logValue() const;

    std::string className() const override { return ClassName; }
};

}  // namespace match3
